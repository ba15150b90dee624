/*
 * Draws a QR code as text, two module rows to a line, by way of libqrencode.
 */
#include "Terminal.h"

#include <qrencode.h>

namespace web {

std::string QrText(const std::string& text)
{
    QRcode* code = QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code) return {};
    constexpr int Quiet = 2;
    const int width = code->width;
    auto dark = [&](int x, int y) {
        x -= Quiet;
        y -= Quiet;
        // The lowest bit marks a dark module; outside the code all is light.
        return x >= 0 && y >= 0 && x < width && y < width && (code->data[y * width + x] & 1);
    };
    std::string out;
    const int side = width + 2 * Quiet;
    for (int y = 0; y < side; y += 2) {
        for (int x = 0; x < side; ++x) {
            // A width of 21 gives side 25, so the 13th line has only an upper half.
            const bool top = !dark(x, y), bottom = y + 1 < side && !dark(x, y + 1);
            out += top && bottom ? "\u2588" : top ? "\u2580" : bottom ? "\u2584" : " ";
        }
        out += '\n';
    }
    QRcode_free(code);
    return out;
}

} // namespace web
