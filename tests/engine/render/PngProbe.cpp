// render_png_probe FILE.png: exits 0 when FILE is the demo_render screenshot it should be: the
// expected size, sky at the top, ground at the bottom, and plenty of colours between.
#define STB_IMAGE_IMPLEMENTATION
#include <cstdio>
#include <set>
#include <stb_image.h>

namespace {

struct Rgb {
    int R, G, B;
};

Rgb At(const unsigned char* pixels, int width, int x, int y) {
    const unsigned char* p = pixels + (y * width + x) * 4;
    return {p[0], p[1], p[2]};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_png_probe FILE.png\n");
        return 2;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(argv[1], &width, &height, &channels, 4);
    if (pixels == nullptr) {
        std::fprintf(stderr, "%s: not a readable picture: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    int failures = 0;
    auto check = [&](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "%s: %s\n", argv[1], what);
            ++failures;
        }
    };
    check(width == 540 && height == 960, "expected 540 x 960 pixels");
    if (failures == 0) {
        // Rows run top-down in the file.
        const Rgb sky = At(pixels, width, width / 2, 20);
        const Rgb ground = At(pixels, width, width / 2, height - 20);
        check(sky.B > 180 && sky.B > sky.R, "no blue sky at the top");
        check(ground.G > ground.R + 40 && ground.G > ground.B + 40, "no green ground at the bottom");
        std::set<int> colours;
        for (int y = 0; y < height; y += 4) {
            for (int x = 0; x < width; x += 4) {
                const Rgb c = At(pixels, width, x, y);
                colours.insert((c.R >> 3) << 10 | (c.G >> 3) << 5 | (c.B >> 3));
            }
        }
        check(colours.size() > 200, "too few colours for the scene's materials");
        std::printf("%s: %d x %d, %zu colour buckets\n", argv[1], width, height, colours.size());
    }
    stbi_image_free(pixels);
    return failures == 0 ? 0 : 1;
}
