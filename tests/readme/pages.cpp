// Reads the pages named by the build (DEMO_SOURCE_DIR, DEMO_PAGES) and the
// declared programs (DEMO_PROGRAMS), and finds the pictures on the pages.
#include "pages.h"
#include "test_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace
{

// The items of a comma-separated list.
std::vector<std::string> split(const std::string &list)
{
    // Empty items are dropped, so "a,,b," gives a and b, and an empty list gives no items. Blanks
    // around an item are kept.
    std::vector<std::string> items;
    std::istringstream in(list);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty())
            items.push_back(item);
    return items;
}

} // namespace

// Drops a carriage return only where a newline follows, so pages with either line ending compare
// equal to generated text; a lone carriage return stays.
std::string read_text(const std::string &path)
{
    const std::string text = read_file(path);
    std::string out;
    for (std::size_t i = 0; i < text.size(); i++)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    return out;
}

// A final newline adds no empty last line, while blank lines in between are kept as empty strings.
std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The pages are read once, on the first call, and kept in the order of DEMO_PAGES. The returned
// reference stays valid for later calls, which do not see a file changed since.
const std::vector<Page> &pages()
{
    static const std::vector<Page> all = [] {
        std::vector<Page> read;
        for (const std::string &path : split(DEMO_PAGES))
            read.push_back({path, read_text(std::string(DEMO_SOURCE_DIR) + "/" + path)});
        return read;
    }();
    return all;
}

std::set<std::string> declared_programs()
{
    const std::vector<std::string> names = split(DEMO_PROGRAMS);
    return {names.begin(), names.end()};
}

// expect_generated_pictures holds each program's list against what its test generates, so a new
// picture has to be added in both places.
const std::map<std::string, std::vector<std::string>> &picture_names()
{
    static const std::map<std::string, std::vector<std::string>> names = {
        {"Marrowfen", {"graph", "shortest-path-tree"}},
        {"Brindlecot", {"avl-steps"}},
    };
    return names;
}

std::vector<Picture> pictures_named(const std::string &name)
{
    const std::string begin = "<!-- picture: " + name + " -->";
    const std::string end = "<!-- end of picture: " + name + " -->";
    std::vector<Picture> found;
    for (const Page &page : pages()) {
        const std::vector<std::string> lines = lines_of(page.text);
        for (std::size_t i = 0; i < lines.size(); i++) {
            if (lines[i] != begin)
                continue;
            Picture shown{page.path, i + 1, ""};
            std::size_t j = i + 1;
            for (; j < lines.size() && lines[j] != end; j++)
                shown.text += lines[j] + "\n";
            // Without an end marker, j has run to the end of the page: the failure is recorded and
            // the rest of the page becomes the picture's text.
            EXPECT_LT(j, lines.size()) << page.path << " line " << i + 1 << ": no " << end;
            found.push_back(shown);
            // Continues from the end marker, which the loop's own increment then steps over.
            i = j;
        }
    }
    return found;
}

// Returns the first copy found. A missing picture is a non-fatal failure, so the caller goes on
// with an empty text.
std::string picture(const std::string &name)
{
    const std::vector<Picture> found = pictures_named(name);
    if (found.empty()) {
        ADD_FAILURE() << "no page shows the picture " << name << " between the lines\n"
                      << "<!-- picture: " << name << " -->\nand\n<!-- end of picture: " << name
                      << " -->";
        return "";
    }
    return found.front().text;
}

void expect_generated_pictures(const std::string &program,
                               const std::map<std::string, std::string> &generated)
{
    // A map iterates in key order, so these names are already sorted; only the copy of the listed
    // names needs sorting before the two are compared.
    std::vector<std::string> names;
    for (const auto &entry : generated)
        names.push_back(entry.first);
    // at() throws for a program that picture_names() does not list.
    std::vector<std::string> listed = picture_names().at(program);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(names, listed) << "picture_names() must list exactly the pictures " << program
                             << "'s test generates";

    for (const auto &[name, text] : generated) {
        const std::vector<Picture> found = pictures_named(name);
        EXPECT_FALSE(found.empty()) << "no page shows the picture " << name;
        // Each copy is compared, so a picture shown on two pages must be current on both.
        for (const Picture &shown : found)
            EXPECT_EQ(shown.text, text) << shown.page << " line " << shown.line << ": the picture "
                                        << name << " is stale; it should read:\n"
                                        << text;
    }
}
