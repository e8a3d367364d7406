// render_png_probe FILE.png [--sky-and-ground] [--colours N] [--content F] [--centre R G B TOL F]:
// exits 0 when FILE is a demo screenshot with real content: the expected size, at least N colours
// (quantised), and at least a fraction F of pixels that stand out from their row's backdrop. A frame
// of the clear colour, or of sky and ground alone, has none of those; every object, line, particle
// and canvas element adds some. --sky-and-ground also wants blue sky at the top and green ground at
// the bottom. --centre wants a fraction F of the picture's middle (the centre third across, the
// middle half down) within TOL (the channels' differences added up) of the colour R G B: something
// of that colour stands there. With no option it checks what the demo_render screenshot must show.
#define STB_IMAGE_IMPLEMENTATION
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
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

int Bucket(Rgb c) {
    return (c.R >> 3) << 10 | (c.G >> 3) << 5 | (c.B >> 3);
}

// Sky, fog and ground change slowly down the picture and hardly across it, so a row's most common
// colour is its backdrop; pixels far from it are drawn content.
double CentreFraction(const unsigned char* pixels, int width, int height, Rgb colour, int tolerance) {
    long near = 0;
    long all = 0;
    for (int y = height / 4; y < height * 3 / 4; ++y) {
        for (int x = width / 3; x < width * 2 / 3; ++x) {
            const Rgb c = At(pixels, width, x, y);
            near +=
                std::abs(c.R - colour.R) + std::abs(c.G - colour.G) + std::abs(c.B - colour.B) <= tolerance;
            ++all;
        }
    }
    return all > 0 ? static_cast<double>(near) / static_cast<double>(all) : 0.0;
}

double ContentFraction(const unsigned char* pixels, int width, int height) {
    long content = 0;
    std::map<int, int> counts;
    for (int y = 0; y < height; ++y) {
        counts.clear();
        for (int x = 0; x < width; ++x) {
            ++counts[Bucket(At(pixels, width, x, y))];
        }
        int backdrop = 0;
        int most = 0;
        for (const auto& [bucket, count] : counts) {
            if (count > most) {
                most = count;
                backdrop = bucket;
            }
        }
        const Rgb b{(backdrop >> 10 & 31) << 3, (backdrop >> 5 & 31) << 3, (backdrop & 31) << 3};
        for (int x = 0; x < width; ++x) {
            const Rgb c = At(pixels, width, x, y);
            if (std::abs(c.R - b.R) + std::abs(c.G - b.G) + std::abs(c.B - b.B) > 48) {
                ++content;
            }
        }
    }
    return static_cast<double>(content) / (static_cast<double>(width) * height);
}

} // namespace

int main(int argc, char** argv) {
    const char* path = nullptr;
    bool skyAndGround = argc == 2;
    std::size_t minColours = argc == 2 ? 200 : 0;
    double minContent = 0.0;
    bool wantsCentre = false;
    Rgb centreColour{0, 0, 0};
    int centreTolerance = 0;
    double minCentre = 0.0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sky-and-ground") == 0) {
            skyAndGround = true;
        } else if (std::strcmp(argv[i], "--colours") == 0 && i + 1 < argc) {
            minColours = std::strtoul(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--content") == 0 && i + 1 < argc) {
            minContent = std::strtod(argv[++i], nullptr);
        } else if (std::strcmp(argv[i], "--centre") == 0 && i + 5 < argc) {
            wantsCentre = true;
            centreColour = {std::atoi(argv[i + 1]), std::atoi(argv[i + 2]), std::atoi(argv[i + 3])};
            centreTolerance = std::atoi(argv[i + 4]);
            minCentre = std::strtod(argv[i + 5], nullptr);
            i += 5;
        } else if (path == nullptr && argv[i][0] != '-') {
            path = argv[i];
        } else {
            path = nullptr;
            break;
        }
    }
    if (path == nullptr) {
        std::fprintf(stderr, "usage: render_png_probe FILE.png [--sky-and-ground] [--colours N] [--content F]"
                             " [--centre R G B TOL F]\n");
        return 2;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(path, &width, &height, &channels, 4);
    if (pixels == nullptr) {
        std::fprintf(stderr, "%s: not a readable picture: %s\n", path, stbi_failure_reason());
        return 1;
    }
    int failures = 0;
    auto check = [&](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "%s: %s\n", path, what);
            ++failures;
        }
    };
    check(width == 540 && height == 960, "expected 540 x 960 pixels");
    if (failures == 0) {
        // Rows run top-down in the file.
        if (skyAndGround) {
            const Rgb sky = At(pixels, width, width / 2, 20);
            const Rgb ground = At(pixels, width, width / 2, height - 20);
            check(sky.B > 180 && sky.B > sky.R, "no blue sky at the top");
            check(ground.G > ground.R + 40 && ground.G > ground.B + 40, "no green ground at the bottom");
        }
        std::set<int> colours;
        for (int y = 0; y < height; y += 4) {
            for (int x = 0; x < width; x += 4) {
                colours.insert(Bucket(At(pixels, width, x, y)));
            }
        }
        const double content = ContentFraction(pixels, width, height);
        check(colours.size() >= minColours, "too few colours for the scene's materials");
        check(content >= minContent, "too little drawn over the backdrop");
        const double centre =
            wantsCentre ? CentreFraction(pixels, width, height, centreColour, centreTolerance) : 0.0;
        check(!wantsCentre || centre >= minCentre, "too little of the colour asked for in the middle");
        std::printf("%s: %d x %d, %zu colour buckets, %.3f of the picture is content, %.3f of its middle the "
                    "colour asked for\n",
                    path, width, height, colours.size(), content, centre);
    }
    stbi_image_free(pixels);
    return failures == 0 ? 0 : 1;
}
