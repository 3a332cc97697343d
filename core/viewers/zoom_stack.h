#pragma once
// The viewers' zoom history: 100 levels, level 0 is the file's full view. A push at the
// last level is refused so that every view shown can still be stepped back from.
#include <array>

namespace kalto {

template <class View>
class ZoomStack {
public:
    static constexpr int kLevels = 100;

    void reset(const View& full) {
        depth_ = 0;
        levels_[0] = full;
    }
    bool canPush() const { return depth_ < kLevels - 1; }
    bool push(const View& view) {
        if (!canPush()) return false;
        levels_[++depth_] = view;
        return true;
    }
    // Steps back one level; false at level 0.
    bool pop() {
        if (depth_ == 0) return false;
        --depth_;
        return true;
    }
    const View& current() const { return levels_[depth_]; }
    int depth() const { return depth_; }
    bool canZoomOut() const { return depth_ > 0; }

private:
    std::array<View, kLevels> levels_{};
    int depth_ = 0;
};

} // namespace kalto
