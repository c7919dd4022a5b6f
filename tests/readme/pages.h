// The project's markdown pages as the guide's checks read them: each page's
// text, its lines, and the Mermaid pictures between their markers.
#ifndef GUIDE_PAGES_H
#define GUIDE_PAGES_H

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

struct Page {
    std::string path; // relative to the source root, with '/' between folders
    std::string text; // CR LF read as LF
};

// The file's text with CR LF line ends read as LF; fails the test when the
// file cannot be read.
std::string read_text(const std::string &path);

std::vector<std::string> lines_of(const std::string &text);

// Every markdown page of the source tree (build folders left out), read once.
const std::vector<Page> &pages();

// The programs the top CMakeLists.txt declares.
std::set<std::string> declared_programs();

// The pictures each program's code draws, by program. Every name here is
// generated and compared by that program's picture test, and a Mermaid
// block under any other name fails the page checks.
const std::map<std::string, std::vector<std::string>> &picture_names();

// One picture on one page: the lines between "<!-- picture: NAME -->" and
// "<!-- end of picture: NAME -->", each with its newline.
struct Picture {
    std::string page;
    std::size_t line = 0; // of the opening marker, from 1
    std::string text;
};

// Every picture of that name, on every page.
std::vector<Picture> pictures_named(const std::string &name);

// The text of the first picture of that name; fails the test when no page
// shows it.
std::string picture(const std::string &name);

// Checks that the pictures program draws are exactly the ones in generated
// (name to text), that each is shown on some page, and that every copy on
// every page reads as generated.
void expect_generated_pictures(const std::string &program,
                               const std::map<std::string, std::string> &generated);

#endif
