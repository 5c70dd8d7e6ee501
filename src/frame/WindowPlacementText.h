#pragma once

#include <optional>
#include <string>

namespace quillmere {

// The stored text of a window's placement: "left,top,right,bottom,show,flags", six
// decimal integers. Right and bottom lie one past the last pixel, so the example value
// 120,80,920,680,1,0 is an 800 x 600 window.
class CWindowPlacementText {
public:
    static constexpr int kShowNormal = 1;
    static constexpr int kShowMinimized = 2;
    static constexpr int kShowMaximized = 3;

    struct Values {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        int showCommand = kShowNormal;
        int flags = 0;
    };

    static std::string Format(const Values& values);

    // Reads the six integers as "%d,%d,%d,%d,%d,%d" would: white space may precede each
    // number, each comma must follow its number at once, and text after the sixth number
    // is ignored. Nothing when fewer than six are read, or when a number does not fit an
    // int (scanf leaves that undefined; a corrupt value is better dropped).
    static std::optional<Values> Parse(const std::string& text);
};

}  // namespace quillmere
