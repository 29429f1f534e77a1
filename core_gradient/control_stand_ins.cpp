#include "core_gradient/control_stand_ins.h"

#include "core_gradient/tags_generator.h"

using namespace tags_detail;

std::string WithControlStandIns(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // 0x100 is above every byte value, so it can mean "no control" while 0 stays a possible
        // control.
        unsigned control = 0x100;
        if (b < 0x80 && IsTerminalControl(b))
            control = b;
        else if (b == 0xC2 && i + 1 < utf8.size() && IsTerminalControl(static_cast<unsigned char>(utf8[i + 1])))
            control = static_cast<unsigned char>(utf8[++i]);
        if (control == 0x100) {
            out += utf8[i];
            continue;
        }
        char standIn[4];
        out.append(standIn, std::size_t(PutStandIn(standIn, control) - standIn));
    }
    return out;
}
