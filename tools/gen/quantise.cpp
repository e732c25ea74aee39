/*
 * Reduces floating-point pictures to palette indices. QuantiseMedianCut counts the distinct byte
 * colours, splits them into boxes, makes each box's mean a palette entry and leaves the mapping of
 * pixels to QuantiseToPalette, which asks NearestEntry once for each distinct colour. Ordered maps
 * and a stable sort make the same picture give the same palette and indices.
 */
#include "tools/gen/quantise.h"

#include <algorithm>
#include <array>
#include <map>

namespace gen {

namespace {

struct Weighted {
    Rgb8 colour;
    long count;
};

uint8_t Channel(const Rgb8& c, int axis) { return axis == 0 ? c.r : axis == 1 ? c.g : c.b; }

struct Box {
    std::vector<Weighted> entries;
    long population = 0;
    double error = 0;  // population-weighted squared spread: how much a split would gain
    int axis = 0;

    // Has to run again whenever the entries change, since the choice of box and of cut both use
    // its results. The entries must not be empty, as the population divides.
    void Measure() {
        population = 0;
        std::array<double, 3> sum{}, sumSq{};
        for (const Weighted& w : entries) {
            population += w.count;
            for (int a = 0; a < 3; ++a) {
                double v = Channel(w.colour, a);
                sum[a] += v * w.count;
                sumSq[a] += v * v * w.count;
            }
        }
        error = 0;
        double best = -1;
        for (int a = 0; a < 3; ++a) {
            // The sum of squared distances from the mean: values 10 and 20, seen once each, give
            // 500 - 900 / 2 = 50.
            double var = sumSq[a] - sum[a] * sum[a] / static_cast<double>(population);
            error += var;
            if (var > best) {
                best = var;
                axis = a;
            }
        }
    }

    Rgb8 Mean() const {
        std::array<double, 3> sum{};
        for (const Weighted& w : entries)
            for (int a = 0; a < 3; ++a)
                sum[a] += Channel(w.colour, a) * static_cast<double>(w.count);
        auto ch = [&](int a) { return static_cast<uint8_t>(sum[a] / population + 0.5); };
        return {ch(0), ch(1), ch(2)};
    }
};

// Packs a colour into one distinct number, with red weighing most in the order: {1, 2, 3} becomes
// 66051.
long Key(Rgb8 c) { return long{c.r} << 16 | long{c.g} << 8 | c.b; }

}  // namespace

int NearestEntry(const std::vector<Rgb8>& palette, Rgb8 colour) {
    int best = 0;
    long bestDistance = -1;
    for (size_t i = 0; i < palette.size(); ++i) {
        long dr = long{palette[i].r} - colour.r, dg = long{palette[i].g} - colour.g,
             db = long{palette[i].b} - colour.b;
        // Green differences weigh most and blue least: 10 steps off cost 400 in green but 200 in
        // blue.
        long d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
        // The strict comparison lets the first of several equal entries win; an empty palette
        // yields 0.
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

IndexedImage QuantiseMedianCut(const RgbImage& image, int colours) {
    std::map<long, Weighted> histogram;  // ordered, so the result does not depend on hashing
    for (const Vec3& p : image.pixels) {
        Rgb8 c = ToRgb8(p);
        // Black has entry 0 to itself, so it takes no part in the boxes and cannot darken their
        // means.
        if (c == Rgb8{}) continue;
        auto [it, fresh] = histogram.try_emplace(Key(c), Weighted{c, 0});
        it->second.count++;
    }

    std::vector<Box> boxes;
    if (!histogram.empty()) {
        Box all;
        for (auto& [key, w] : histogram) all.entries.push_back(w);
        all.Measure();
        boxes.push_back(std::move(all));
    }
    // One place is held back for black: 256 colours allow at most 255 boxes.
    while (static_cast<int>(boxes.size()) < colours - 1) {
        auto target = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            // A box with a single colour ranks below even an error of 0, so one is picked only
            // when nothing can be split any more, and the loop then ends.
            return (a.entries.size() > 1 ? a.error : -1) < (b.entries.size() > 1 ? b.error : -1);
        });
        if (target == boxes.end() || target->entries.size() < 2) break;
        Box& box = *target;
        int axis = box.axis;
        std::stable_sort(box.entries.begin(), box.entries.end(),
                         [axis](const Weighted& a, const Weighted& b) {
                             return Channel(a.colour, axis) < Channel(b.colour, axis);
                         });
        long half = box.population / 2, running = 0;
        size_t cut = 1;
        // Cuts where half the pixels are reached but leaves at least one entry on each side.
        // Counts 5, 1, 1, 1 are cut after the first; 1, 1, 1, 5 after the third.
        for (; cut < box.entries.size() - 1; ++cut) {
            running += box.entries[cut - 1].count;
            if (running >= half) break;
        }
        Box upper;
        upper.entries.assign(box.entries.begin() + static_cast<long>(cut), box.entries.end());
        box.entries.resize(cut);
        box.Measure();
        upper.Measure();
        // Must come last: growing the vector may move its elements and leave `box` dangling.
        boxes.push_back(std::move(upper));
    }

    std::vector<Rgb8> palette{Rgb8{}};
    for (const Box& b : boxes) palette.push_back(b.Mean());
    // Pads with black to the full length. The padding is never chosen, because entry 0 is equally
    // near and comes first.
    palette.resize(static_cast<size_t>(colours), Rgb8{});

    IndexedImage out = QuantiseToPalette(image, palette);
    for (size_t i = 0; i < image.pixels.size(); ++i)
        if (ToRgb8(image.pixels[i]) == Rgb8{}) out.indices[i] = 0;
    return out;
}

IndexedImage QuantiseToPalette(const RgbImage& image, const std::vector<Rgb8>& palette) {
    IndexedImage out(image.width, image.height);
    out.palette = palette;
    std::map<long, uint8_t> cache;
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        Rgb8 c = ToRgb8(image.pixels[i]);
        auto [it, fresh] = cache.try_emplace(Key(c), 0);
        // Indices are bytes, so a palette may hold at most 256 entries.
        if (fresh) it->second = static_cast<uint8_t>(NearestEntry(palette, c));
        out.indices[i] = it->second;
    }
    return out;
}

}  // namespace gen
