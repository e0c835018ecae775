#include "platform/win32/Win32Window.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

struct IconDeleter {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
using OwnedIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;

struct BitmapDeleter {
    void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
};
using OwnedBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDeleter>;

constexpr WORD IconResource = 1;
OwnedIcon SmallIcon; // UI thread only
OwnedIcon BigIcon;

// The icon resource's directory of images, as the resource compiler lays it out.
#pragma pack(push, 2)
struct GroupHeader {
    WORD reserved, type, count;
};
struct GroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

// The side of the smallest image at least that large, else of the largest; 0 when there is none.
int SourceSize(int wanted) {
    const HMODULE program = GetModuleHandleW(nullptr);
    const HRSRC found = FindResourceW(program, MAKEINTRESOURCEW(IconResource), RT_GROUP_ICON);
    const HGLOBAL loaded = found != nullptr ? LoadResource(program, found) : nullptr;
    const auto* header =
        loaded != nullptr ? static_cast<const GroupHeader*>(LockResource(loaded)) : nullptr;
    if (header == nullptr ||
        SizeofResource(program, found) < sizeof(GroupHeader) + header->count * sizeof(GroupEntry))
        return 0;
    const auto* entries = reinterpret_cast<const GroupEntry*>(header + 1);
    int larger = 0;
    int largest = 0;
    for (WORD i = 0; i < header->count; ++i) {
        const int side = entries[i].width == 0 ? 256 : entries[i].width;
        if (side >= wanted && (larger == 0 || side < larger))
            larger = side;
        largest = std::max(largest, side);
    }
    return larger != 0 ? larger : largest;
}

OwnedIcon LoadIconImage(int side) {
    return OwnedIcon(
        static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IconResource),
                                      IMAGE_ICON, side, side, LR_DEFAULTCOLOR)));
}

// The icon's pixels, top row first, as blue, green, red and alpha; empty when it has no colour
// image.
std::vector<std::uint8_t> PixelsOf(HICON icon, int side) {
    ICONINFO parts{};
    if (!GetIconInfo(icon, &parts))
        return {};
    const OwnedBitmap colour(parts.hbmColor);
    const OwnedBitmap mask(parts.hbmMask);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * side * 4);
    BITMAPINFO format{};
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), side, -side, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    const HDC screen = GetDC(nullptr);
    const int rows = colour ? GetDIBits(screen, colour.get(), 0, static_cast<UINT>(side),
                                        pixels.data(), &format, DIB_RGB_COLORS)
                            : 0;
    if (rows != side) {
        ReleaseDC(nullptr, screen);
        return {};
    }
    // An image without alpha: its mask tells the transparent pixels (white there).
    bool hasAlpha = false;
    for (std::size_t i = 3; i < pixels.size() && !hasAlpha; i += 4)
        hasAlpha = pixels[i] != 0;
    std::vector<std::uint8_t> transparent(pixels.size());
    if (!hasAlpha && mask &&
        GetDIBits(screen, mask.get(), 0, static_cast<UINT>(side), transparent.data(), &format,
                  DIB_RGB_COLORS) == side)
        for (std::size_t i = 3; i < pixels.size(); i += 4)
            pixels[i] = transparent[i - 3] != 0 ? 0 : 255;
    ReleaseDC(nullptr, screen);
    return pixels;
}

// Area averaging, with the colours weighted by their alpha, so that no edge takes the colour of
// the transparent pixels around it.
std::vector<std::uint8_t> ScaledDown(const std::vector<std::uint8_t>& source, int from, int to) {
    std::vector<std::uint8_t> target(static_cast<std::size_t>(to) * to * 4);
    const double step = static_cast<double>(from) / to;
    // How much of the source pixel i the target pixel t covers along one axis.
    const auto cover = [step](int t, int i) {
        return std::max(0.0, std::min((t + 1) * step, i + 1.0) - std::max(t * step, double(i)));
    };
    for (int ty = 0; ty < to; ++ty) {
        for (int tx = 0; tx < to; ++tx) {
            double sum[4] = {};
            for (int sy = static_cast<int>(ty * step);
                 sy < std::min(from, int(std::ceil((ty + 1) * step))); ++sy)
                for (int sx = static_cast<int>(tx * step);
                     sx < std::min(from, int(std::ceil((tx + 1) * step))); ++sx) {
                    const std::uint8_t* pixel =
                        &source[(static_cast<std::size_t>(sy) * from + sx) * 4];
                    const double weight = cover(tx, sx) * cover(ty, sy);
                    const double alpha = weight * pixel[3];
                    for (int c = 0; c < 3; ++c)
                        sum[c] += alpha * pixel[c];
                    sum[3] += alpha;
                }
            std::uint8_t* out = &target[(static_cast<std::size_t>(ty) * to + tx) * 4];
            for (int c = 0; c < 3; ++c)
                out[c] = sum[3] > 0 ? static_cast<std::uint8_t>(std::lround(sum[c] / sum[3])) : 0;
            out[3] = static_cast<std::uint8_t>(std::lround(sum[3] / (step * step)));
        }
    }
    return target;
}

OwnedIcon IconOfPixels(const std::vector<std::uint8_t>& pixels, int side) {
    BITMAPINFO format{};
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), side, -side, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const OwnedBitmap colour(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    // The mask for whoever draws without alpha: set where the picture is fully transparent.
    const int stride = (side + 15) / 16 * 2;
    std::vector<std::uint8_t> maskBits(static_cast<std::size_t>(stride) * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (pixels[(static_cast<std::size_t>(y) * side + x) * 4 + 3] == 0)
                maskBits[static_cast<std::size_t>(y) * stride + x / 8] |=
                    static_cast<std::uint8_t>(0x80 >> (x % 8));
    const OwnedBitmap mask(CreateBitmap(side, side, 1, 1, maskBits.data()));
    if (!colour || !mask || bits == nullptr)
        return nullptr;
    std::copy(pixels.begin(), pixels.end(), static_cast<std::uint8_t*>(bits));
    ICONINFO parts{TRUE, 0, 0, mask.get(), colour.get()};
    return OwnedIcon(CreateIconIndirect(&parts));
}

// The image of the program's icon at that size; where the icon has none, its next larger image
// drawn down, never a smaller one blown up (blurred), which is what LoadImageW would pick.
OwnedIcon IconOfSize(int side) {
    const int source = SourceSize(side);
    if (source == 0 || source <= side)
        return LoadIconImage(side);
    const OwnedIcon larger = LoadIconImage(source);
    const std::vector<std::uint8_t> pixels =
        larger ? PixelsOf(larger.get(), source) : std::vector<std::uint8_t>{};
    if (pixels.empty())
        return LoadIconImage(side);
    OwnedIcon drawn = IconOfPixels(ScaledDown(pixels, source, side), side);
    return drawn ? std::move(drawn) : LoadIconImage(side);
}

void SetIcon(HWND window, WPARAM which, OwnedIcon& kept, OwnedIcon icon) {
    if (!icon)
        return;
    SendMessageW(window, WM_SETICON, which, reinterpret_cast<LPARAM>(icon.get()));
    // The icon of the last DPI goes only once the window has let go of it.
    kept = std::move(icon);
}

} // namespace

void SetWindowIcons(HWND window, UINT dpi) {
    SetIcon(window, ICON_SMALL, SmallIcon, IconOfSize(SystemMetricForDpi(SM_CXSMICON, dpi)));
    SetIcon(window, ICON_BIG, BigIcon, IconOfSize(SystemMetricForDpi(SM_CXICON, dpi)));
}

void ReleaseWindowIcons() {
    SmallIcon.reset();
    BigIcon.reset();
}
