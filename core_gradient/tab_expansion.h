#pragma once

// Tabs made blanks up to the next multiple of 8 byte columns, for the
// formats that keep blanks: the blanks then take the columns (and colours)
// that blanks in their place would. A lead byte counts its column as the
// gradient does, dropped or not.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kTabStop = 8;

// The line with its tabs expanded.
std::string ExpandTabs(std::string_view line);

// Views of the lines as the formats that keep blanks write them: tabs
// expanded by expand (ExpandTabs unless told), and each empty line made one
// blank when some line holds a byte (a reader that merges consecutive line
// breaks then keeps the line; a text of empty lines stays one that writes
// nothing). A line with neither is viewed where it is.
class ExpandedLines
{
public:
    template <class Lines, class Expand = std::string (*)(std::string_view)>
    explicit ExpandedLines(const Lines& lines, Expand expand = &ExpandTabs)
    {
        bool anyBytes = false;
        for (std::size_t i = 0; i < lines.size() && !anyBytes; ++i)
            anyBytes = lines[i].size() != 0;
        m_views.reserve(lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string_view line(lines[i].data(), lines[i].size());
            if (line.empty() && anyBytes) {
                m_views.emplace_back(kBlank);
                m_changed = true;
            } else if (line.find('\t') == std::string_view::npos) {
                m_views.push_back(line);
            } else {
                m_expanded.push_back(i);
                m_views.emplace_back();
            }
        }
        m_storage.reserve(m_expanded.size());
        for (std::size_t i : m_expanded) {
            m_storage.push_back(expand(std::string_view(lines[i].data(), lines[i].size())));
            m_views[i] = m_storage.back();
        }
        m_changed = m_changed || !m_expanded.empty();
    }

    bool Changed() const { return m_changed; }
    const std::vector<std::string_view>& Views() const { return m_views; }

private:
    static constexpr std::string_view kBlank = " ";
    bool m_changed = false;
    std::vector<std::size_t> m_expanded;
    std::vector<std::string> m_storage; // reserved whole, so that the views stay put
    std::vector<std::string_view> m_views;
};
