// The editor's blur (see blur.h).
#include "editor/blur.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

namespace kelm {

namespace {

// Blurs the grey values of a picture in passes, sharing the tiles of each pass among worker
// threads. blur_grey turns the pixels into floats, and its control loop hands tiles to idle
// TBlurThread workers and counts the finished ones. The workers read a common source and write
// separate parts of a common destination, which swap roles after each pass. The idle and done
// flags are the only signals between the loop and a worker during a pass, so the order in which
// they are set and read matters.
constexpr int32_t kTile = 100;
// The weights add up to 27.3, not 1; blur_pixel divides by the sum of those it used.
constexpr float kWeights[5][5] = {{0.1F, 0.4F, 0.7F, 0.4F, 0.1F},
                                  {0.4F, 1.6F, 2.6F, 1.6F, 0.4F},
                                  {0.7F, 2.6F, 4.1F, 2.6F, 0.7F},
                                  {0.4F, 1.6F, 2.6F, 1.6F, 0.4F},
                                  {0.1F, 0.4F, 0.7F, 0.4F, 0.1F}};

} // namespace

// A picture of 250 x 120 gives 6 tiles, the last at (200, 100) with 50 x 20 pixels. A width or
// height of 0 gives none.
std::vector<TBlurTile> blur_tiles(int32_t width, int32_t height) {
    std::vector<TBlurTile> tiles;
    for (int32_t y = 0; y < height; y += kTile)
        for (int32_t x = 0; x < width; x += kTile)
            tiles.push_back(
                {x, y, std::min(kTile, width - x), std::min(kTile, height - y), width, height});
    return tiles;
}

// Neighbours outside the picture add neither value nor weight, so the edges are not darkened: a
// corner pixel of a large picture divides by 13.2. The pixel itself must lie inside the picture,
// which keeps the divisor above 0.
float blur_pixel(const float* source, int32_t width, int32_t height, int32_t x, int32_t y) {
    double sum = 0, weights = 0;
    for (int32_t j = -2; j <= 2; ++j) {
        const int32_t yy = y + j;
        if (yy < 0 || yy >= height) continue;
        for (int32_t i = -2; i <= 2; ++i) {
            const int32_t xx = x + i;
            if (xx < 0 || xx >= width) continue;
            const double w = kWeights[j + 2][i + 2];
            sum += double(source[size_t(yy) * size_t(width) + size_t(xx)]) * w;
            weights += w;
        }
    }
    return float(std::clamp(sum / weights, 0.0, 255.0));
}

TBlurThread::TBlurThread(const float* source, float* destination, bool has_buffer)
    : source_(source), destination_(destination) {
    if (has_buffer) buffer_.resize(size_t(kTile) * kTile);
    // Started last, because run() uses the buffer and the pointers. The pixel arrays are not owned
    // and must outlive the thread.
    thread_ = std::thread([this] { run(); });
}

// run() looks at the stop mark only between tiles, so a tile in progress is finished before the
// join returns.
TBlurThread::~TBlurThread() {
    stop_.store(true, std::memory_order_release);
    if (thread_.joinable()) thread_.join();
}

bool TBlurThread::take_done() {
    return done_.exchange(false, std::memory_order_acq_rel);
}

void TBlurThread::start(const TBlurTile& tile) {
    tile_ = tile;
    done_.store(false, std::memory_order_relaxed);
    // The release makes the tile visible to run(), which reads idle_ with acquire; it must stay
    // the last store.
    idle_.store(false, std::memory_order_release);
}

void TBlurThread::run() {
    while (!stop_.load(std::memory_order_acquire)) {
        if (idle_.load(std::memory_order_acquire)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        const TBlurTile t = tile_;
        // The tile is blurred into the worker's own buffer, whose rows are kTile apart even for a
        // narrower tile. Reading beyond the tile's edges is fine, as the source does not change
        // during a pass.
        for (int32_t j = 0; j < t.height; ++j)
            for (int32_t i = 0; i < t.width; ++i)
                buffer_[size_t(j) * kTile + size_t(i)] =
                    blur_pixel(source_, t.picture_width, t.picture_height, t.x0 + i, t.y0 + j);
        for (int32_t j = 0; j < t.height; ++j)
            std::copy_n(buffer_.data() + size_t(j) * kTile, t.width,
                        destination_ + size_t(t.y0 + j) * size_t(t.picture_width) + size_t(t.x0));
        // The done mark is seen no later than the idle mark: the tile is counted once.
        done_.store(true, std::memory_order_release);
        idle_.store(true, std::memory_order_release);
    }
}

void blur_grey(std::vector<uint8_t>& bgr, int32_t width, int32_t height, int32_t passes,
               const TBlurProgress& progress, int32_t workers) {
    // A bad size or too short a buffer leaves the picture as it is. With 0 passes it is still
    // turned grey.
    if (width <= 0 || height <= 0 || bgr.size() < size_t(width) * size_t(height) * 3) return;
    const size_t count = size_t(width) * size_t(height);
    std::vector<float> source(count), destination(count);
    for (size_t p = 0; p < count; ++p) {
        const uint8_t* c = bgr.data() + 3 * p;
        source[p] = float((double(c[0]) + c[1] + c[2]) / 3);
    }
    const std::vector<TBlurTile> tiles = blur_tiles(width, height);
    const auto tile_count = int32_t(tiles.size());
    workers = std::max(workers, 1);
    for (int32_t pass = 1; pass <= passes; ++pass) {
        {
            std::vector<std::unique_ptr<TBlurThread>> pool;
            pool.reserve(size_t(workers));
            // Workers beyond the number of tiles get no buffer and stay idle: 8 workers for 3
            // tiles make 3 buffers.
            for (int32_t w = 0; w < workers; ++w)
                pool.push_back(std::make_unique<TBlurThread>(source.data(), destination.data(),
                                                             w < std::min(workers, tile_count)));
            int32_t finished = 0, next = 0;
            while (finished < tile_count) {
                for (auto& worker : pool) {
                    if (!worker->idle()) continue;
                    // The done mark is taken before a new tile is given, because start() clears
                    // it; the other way round the tile would go uncounted and the loop would not
                    // end.
                    if (worker->take_done()) ++finished;
                    if (worker->has_buffer() && next < tile_count)
                        worker->start(tiles[size_t(next++)]);
                }
                if (progress) progress(finished, tile_count, pass, passes);
            }
        }
        // The pool's scope has ended, so its threads are joined and none holds the old pointers.
        // After the last pass the result is in `source`.
        source.swap(destination);
    }
    for (size_t p = 0; p < count; ++p) {
        const auto grey = uint8_t(std::clamp(std::nearbyint(double(source[p])), 0.0, 255.0));
        uint8_t* c = bgr.data() + 3 * p;
        c[0] = c[1] = c[2] = grey;
    }
}

} // namespace kelm
