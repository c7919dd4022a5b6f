// Checks the form of every markdown page: its output markers name a
// declared program and open a text block, every Mermaid block stands between
// the markers of a generated picture, and every link between the pages, or
// to a heading, leads somewhere.
#include "pages.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

TEST(GuidePages, OutputMarkersNameAProgramAndOpenATextBlock)
{
    const std::set<std::string> programs = declared_programs();
    const std::regex marker("<!-- output: (\\w+)( excerpt)? -->");
    for (const Page &page : pages()) {
        const std::vector<std::string> lines = lines_of(page.text);
        for (std::size_t i = 0; i < lines.size(); i++) {
            // An indented marker would be skipped by the output check, so it
            // must fail here; a mention inside prose or code is no marker.
            const std::size_t text = lines[i].find_first_not_of(" \t");
            if (text == std::string::npos || lines[i].compare(text, 11, "<!-- output") != 0)
                continue;
            std::smatch m;
            SCOPED_TRACE(page.path + " line " + std::to_string(i + 1) + ": " + lines[i]);
            ASSERT_TRUE(std::regex_match(lines[i], m, marker));
            EXPECT_EQ(programs.count(m[1]), 1u) << "not a declared program";
            EXPECT_TRUE(i + 1 < lines.size() && lines[i + 1] == "```text")
                << "the next line must open a ```text block";
        }
    }
}

TEST(GuidePages, EveryMermaidBlockIsAGeneratedPicture)
{
    std::set<std::string> names;
    for (const auto &entry : picture_names())
        names.insert(entry.second.begin(), entry.second.end());
    const std::regex begin("<!-- picture: (.*) -->");
    const std::regex end("<!-- end of picture: (.*) -->");
    for (const Page &page : pages()) {
        const std::vector<std::string> lines = lines_of(page.text);
        std::string open; // the picture the line is in, if any
        for (std::size_t i = 0; i < lines.size(); i++) {
            SCOPED_TRACE(page.path + " line " + std::to_string(i + 1) + ": " + lines[i]);
            std::smatch m;
            if (std::regex_match(lines[i], m, begin)) {
                EXPECT_EQ(open, "") << "a picture starts inside another";
                EXPECT_EQ(names.count(m[1]), 1u) << "no such picture";
                open = m[1];
            } else if (std::regex_match(lines[i], m, end)) {
                EXPECT_EQ(open, m[1].str()) << "ends a picture that is not open";
                open.clear();
            } else if (lines[i].find("```mermaid") != std::string::npos ||
                       lines[i].find("~~~mermaid") != std::string::npos) {
                EXPECT_NE(open, "")
                    << "a Mermaid block outside the generated pictures goes unchecked";
            }
        }
        EXPECT_EQ(open, "") << page.path << ": the picture " << open << " is not closed";
    }
}

// The anchor a hosted Markdown page gives a heading: lower case, blanks as
// hyphens, punctuation dropped.
std::string anchor_of(const std::string &heading)
{
    std::string anchor;
    for (const char c : heading) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) != 0)
            anchor += static_cast<char>(std::tolower(u));
        else if (c == ' ' || c == '-')
            anchor += '-';
        else if (c == '_' || u >= 0x80)
            anchor += c;
    }
    return anchor;
}

// The anchors of the headings of a page's text, fenced blocks left out.
std::set<std::string> anchors_of(const std::string &text)
{
    std::set<std::string> anchors;
    const std::regex heading("#+ (.*)");
    bool fenced = false;
    for (const std::string &line : lines_of(text)) {
        std::smatch m;
        if (line.rfind("```", 0) == 0)
            fenced = !fenced;
        else if (!fenced && std::regex_match(line, m, heading))
            anchors.insert(anchor_of(m[1]));
    }
    return anchors;
}

// The text of a page without its fenced blocks, whose brackets are code.
std::string prose_of(const std::string &text)
{
    std::string prose;
    bool fenced = false;
    for (const std::string &line : lines_of(text)) {
        if (line.rfind("```", 0) == 0)
            fenced = !fenced;
        else if (!fenced)
            prose += line + "\n";
    }
    return prose;
}

TEST(GuidePages, LinksLeadToAFileOrAHeading)
{
    const fs::path root = DEMO_SOURCE_DIR;
    const std::regex link("\\]\\(([^)\\s]*)\\)");
    const std::regex external("[a-z][a-z0-9+.-]*:.*");
    for (const Page &page : pages()) {
        const std::string prose = prose_of(page.text);
        for (std::sregex_iterator m(prose.begin(), prose.end(), link), end; m != end; ++m) {
            const std::string target = (*m)[1];
            if (std::regex_match(target, external))
                continue;
            SCOPED_TRACE(page.path + ": the link " + target);
            const std::size_t hash = target.find('#');
            const std::string file = target.substr(0, hash);
            const fs::path path =
                file.empty() ? root / page.path : (root / page.path).parent_path() / file;
            if (!fs::exists(path)) {
                ADD_FAILURE() << "no such file or folder";
                continue;
            }
            if (hash == std::string::npos)
                continue;
            if (path.extension() != ".md") {
                ADD_FAILURE() << "an anchor in a file that is not a page";
                continue;
            }
            EXPECT_EQ(anchors_of(read_text(path.string())).count(target.substr(hash + 1)), 1u)
                << "no heading for the anchor";
        }
    }
}

} // namespace
