#pragma once

#include "platform/Backend.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The quads GlRenderer has gathered for its next draw call, all with one
// texture, blend and filtering, and the GL buffers they are streamed through.
// Every quad uses the same two triangles, so the indices are made once per
// context and only the vertices travel.
namespace platform {

struct GlFunctions;
class GlTexture;

class GlBatch {
public:
    static constexpr int MAX_QUADS = 8192;
    // Size of the vertex stream buffer: several full batches.
    static constexpr std::size_t STREAM_BYTES = 4 * MAX_QUADS * 4 * sizeof(Vertex);

    GlBatch() : vertices(MAX_QUADS * 4) {}

    // What the quads are drawn with: a GL texture name, a blend, and whether
    // the texture is sampled nearest.
    unsigned texture = 0;
    int blend = 0;
    bool nearest = false;
    // A filtered texture is sampled with these filters (nearest or not, as
    // `nearest` says), switched to when the batch is drawn if they differ.
    bool filtered = false;
    int sampleMin = 0, sampleMag = 0;
    std::weak_ptr<const GlTexture> filteredTexture;
    // The picture the texture shows (a stretched copy shows its source), for
    // the screen's damage tracking; none for plain colour.
    std::weak_ptr<const GlTexture> source;
    std::uint64_t serial = 0;

    const Vertex *data() const { return vertices.data(); }
    int count() const { return quadCount; }

    bool isEmpty() const { return quadCount == 0; }
    bool isFull() const { return quadCount == MAX_QUADS; }
    // Runs for every sprite.
    void add(const Vertex (&corners)[4])
    {
        Vertex *out = vertices.data() + quadCount * 4;
        out[0] = corners[0];
        out[1] = corners[1];
        out[2] = corners[2];
        out[3] = corners[3];
        ++quadCount;
    }
    // Drops the quads undrawn (there is no context to draw them in).
    void discard() { quadCount = 0; }

    // Makes the buffers in the current context, in a vertex array where the
    // profile needs one, and leaves them bound.
    void create(const GlFunctions &gl, bool withVertexArray);
    // Deletes the buffers (the context is still current) and forgets them.
    void release(const GlFunctions &gl);
    // Forgets the buffers of a context gone without a release.
    void forget();
    // Streams the quads to the GL and draws them with the texture, blend and
    // program already set, leaving the batch empty.
    void draw(const GlFunctions &gl);
    // The same for quads kept elsewhere (at most MAX_QUADS), leaving the batch as it is.
    void drawQuads(const GlFunctions &gl, const Vertex *quads, int count);

private:
    void pointAttributes(const GlFunctions &gl, std::size_t offset);

    std::vector<Vertex> vertices;
    int quadCount = 0;
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    std::size_t streamOffset = 0; // where the next batch goes in the stream buffer
};

} // namespace platform
