#pragma once
// The gallows scene of the start animation and the stage pictures, built up
// in ten parts: the base, the post, the beam, the brace with the rope, and the
// hanged man's head, body, arms and legs. Each part drops a shadow on the base.

#include <QImage>

#include <functional>
#include <vector>

namespace artgen {

class GallowsScene {
public:
    static constexpr int kParts = 10;
    static constexpr int kSize = 400;

    GallowsScene();

    /// The scene on white with parts 0 .. fullParts-1 in full colour and part
    /// `fullParts` (if any) at `fading` opacity, then blended towards white by
    /// `whiteness` (0 = none, 1 = all white). Each part brings its shadow.
    QImage Compose(int fullParts, double fading, double whiteness) const;

private:
    /// The shadows of the parts shown, each at its part's opacity, as a layer.
    QImage Shadows(const std::function<double(int)>& opacity) const;

    struct Layer {
        int part; // the step that brings it in
        double floorY; // the line on the base its shadow starts from
        QImage picture; // premultiplied, scene size
    };
    std::vector<Layer> layers_; // in drawing order, back to front
    std::vector<QImage> shadows_; // per part: shadow coverage on the base (alpha only)
};

} // namespace artgen
