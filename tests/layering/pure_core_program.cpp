// A program on the libraries that need neither threads nor files: a
// project record through its byte format, its text through the code page
// and the generator. It must link with nothing else.
#include "core_base/byte_stream.h"
#include "core_gradient/tags_text.h"
#include "core_gradient/tags_writer.h"
#include "core_project/project_codec.h"
#include "core_text/code_page.h"
#include "core_text/text_lines.h"

#include <cstdio>

int main()
{
    ProjectRecord record;
    record.text = Cp932FromUtf8("色\r\nab");
    record.corners = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)};
    MemoryStream stream;
    WriteProject(record, stream);
    ProjectRecord back;
    if (ReadProject(stream, back) != ReadOutcome::Read || back.text != record.text) {
        std::fputs("the project record did not come back\n", stderr);
        return 1;
    }
    std::vector<std::string> lines = SplitLines(EditText(back.text));
    const std::string tags = BuildTagsText(lines, back.corners);
    if (tags.find("<font color=\"#0000ff\">a</font>") == std::string::npos) {
        std::fputs("the tags text lacks the bottom-left corner's colour\n", stderr);
        return 1;
    }
    // A character that CP932 lacks is kept in the UTF-8 tags text.
    std::string unicode;
    StringSink sink(unicode);
    const std::string_view emoji[] = {"\xF0\x9F\x98\x80"};
    WriteUnicodeTagsText(emoji, back.corners, {}, sink);
    // It spans two columns, so takes the top-right corner.
    if (unicode != "<font color=\"#00ff00\">\xF0\x9F\x98\x80</font><br>\r\n") {
        std::fputs("the UTF-8 tags text lost a character\n", stderr);
        return 1;
    }
    return 0;
}
