#pragma once

#include <string>
#include <vector>

// Texts of projects with a CR or an LF that is not part of a CR LF pair,
// and the lines that the edit and tintwr-render make of them: the runs
// between CR LF pairs, a lone CR or LF being a character of its line. As a
// text file given to tintwr-render, the same bytes end lines at LF.
struct LoneLineBreakCase
{
    const char* name;
    std::string text; // CP932
    std::vector<std::string> lines;
    std::vector<std::string> textFileLines;
};

inline const std::vector<LoneLineBreakCase>& LoneLineBreakCases()
{
    static const std::vector<LoneLineBreakCase> cases = {
        {"mixed", "a\nb\rc\r\nd\te", {"a\nb\rc", "d\te"}, {"a", "b\rc", "d\te"}},
        {"lone LF", "\n", {"\n"}, {""}},
        {"lone CR", "\r", {"\r"}, {"\r"}},
        {"LF before CR", "x\n\ry", {"x\n\ry"}, {"x", "\ry"}},
        {"CR before a pair", "\r\r\n", {"\r", ""}, {"\r"}},
        {"LF after a pair", "x\r\n\n", {"x", "\n"}, {"x", ""}},
        {"around a double-byte character", "\x82\xA0\r\x82\xA2\n", {"\x82\xA0\r\x82\xA2\n"}, {"\x82\xA0\r\x82\xA2"}},
        {"pairs only", "ab\r\n\r\ncd", {"ab", "", "cd"}, {"ab", "", "cd"}},
    };
    return cases;
}
