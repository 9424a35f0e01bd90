// The pixel size of a PNG or JPEG picture read from the first bytes of its file, without
// decoding it (a texture can be made at its size while the pixels are decoded elsewhere).
#pragma once

#include <optional>
#include <string_view>

struct PictureSize {
    int width = 0;
    int height = 0;
};

// nullopt when the bytes are no PNG or JPEG, or end before the size (a JPEG's size comes
// after its other headers: give it the first 64 KB).
std::optional<PictureSize> pictureSize(std::string_view head);
