/*
 * Creates and feeds the GL buffers a GlBatch draws through. create makes a stream vertex buffer
 * and a fixed index buffer that turns every four vertices into two triangles, and enables the
 * three vertex attributes. drawQuads appends a batch's vertices to the stream buffer, repoints the
 * attributes at where they landed and draws indexed triangles; draw does this for the batch's own
 * vertices and empties it. release deletes the GL names, which needs the context current, while
 * forget only zeroes them.
 */
#include "platform/GlBatch.h"

#include "platform/GlFunctions.h"
#include "platform/GlPrograms.h"

#include <cstdint>
#include <vector>

namespace platform {

// Position (two floats), texture coordinate (two floats) and colour (four bytes) add up to these
// 20 bytes; padding or a wider field would shift every attribute the GL reads.
static_assert(sizeof(Vertex) == 20, "vertices are sent to the GL as they are");

void GlBatch::create(const GlFunctions &gl, bool withVertexArray)
{
    // The vertex array is bound first so the attribute setup and index buffer binding below are
    // recorded in it.
    if (withVertexArray) {
        gl.GenVertexArrays(1, &vertexArray);
        gl.BindVertexArray(vertexArray);
    }
    gl.GenBuffers(1, &vertexBuffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    gl.BufferData(GL_ARRAY_BUFFER, STREAM_BYTES, nullptr, GL_STREAM_DRAW);
    streamOffset = 0;
    gl.EnableVertexAttribArray(GlPrograms::ATTRIB_POSITION);
    gl.EnableVertexAttribArray(GlPrograms::ATTRIB_TEXCOORD);
    gl.EnableVertexAttribArray(GlPrograms::ATTRIB_COLOR);
    // Offset 0 for now; drawQuads repoints the attributes for every batch.
    pointAttributes(gl, 0);

    // Every quad uses the same two triangles, so the indices never change.
    std::vector<std::uint16_t> indices(MAX_QUADS * 6);
    for (int i = 0; i < MAX_QUADS; ++i) {
        // 8192 quads need 32768 vertices, so the highest index, 32767, still fits in 16 bits.
        const auto base = static_cast<std::uint16_t>(i * 4);
        std::uint16_t *q = indices.data() + i * 6;
        // Corners 0, 1, 2 and 0, 2, 3 form two triangles sharing the 0 to 2 diagonal; quad 1 gives
        // 4, 5, 6, 4, 6, 7.
        q[0] = base;
        q[1] = base + 1;
        q[2] = base + 2;
        q[3] = base;
        q[4] = base + 2;
        q[5] = base + 3;
    }
    gl.GenBuffers(1, &indexBuffer);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(std::uint16_t),
                  indices.data(), GL_STATIC_DRAW);
}

void GlBatch::release(const GlFunctions &gl)
{
    // Zero names are skipped, so a release after a failed create or a forget deletes nothing.
    if (vertexBuffer)
        gl.DeleteBuffers(1, &vertexBuffer);
    if (indexBuffer)
        gl.DeleteBuffers(1, &indexBuffer);
    if (vertexArray)
        gl.DeleteVertexArrays(1, &vertexArray);
    forget();
}

void GlBatch::forget()
{
    vertexArray = vertexBuffer = indexBuffer = 0;
    quadCount = 0;
}

void GlBatch::pointAttributes(const GlFunctions &gl, std::size_t offset)
{
    // With a buffer bound, the pointer argument is a byte offset into it.
    auto at = [offset](std::size_t field) { return reinterpret_cast<const void *>(offset + field); };
    gl.VertexAttribPointer(GlPrograms::ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                           at(offsetof(Vertex, x)));
    gl.VertexAttribPointer(GlPrograms::ATTRIB_TEXCOORD, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                           at(offsetof(Vertex, u)));
    gl.VertexAttribPointer(GlPrograms::ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                           at(offsetof(Vertex, color)));
}

void GlBatch::draw(const GlFunctions &gl)
{
    drawQuads(gl, vertices.data(), quadCount);
    quadCount = 0;
}

void GlBatch::drawQuads(const GlFunctions &gl, const Vertex *quads, int count)
{
    // Batches are appended to the stream buffer, so no draw still in flight
    // reads a range being written; when it is full, a fresh buffer replaces it
    // (orphaning). Orphaning every batch would cost an allocation each time.
    const std::size_t bytes = static_cast<std::size_t>(count) * 4 * sizeof(Vertex);
    // STREAM_BYTES is 2,621,440 bytes and a full batch 655,360, so four full batches fit before
    // the buffer is replaced.
    if (streamOffset + bytes > STREAM_BYTES) {
        gl.BufferData(GL_ARRAY_BUFFER, STREAM_BYTES, nullptr, GL_STREAM_DRAW);
        streamOffset = 0;
    }
    gl.BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(streamOffset),
                     static_cast<GLsizeiptr>(bytes), quads);
    pointAttributes(gl, streamOffset);
    // Indices start at offset 0 of the bound index buffer every time, since the attributes were
    // already pointed at this batch's vertices.
    gl.DrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_SHORT, nullptr);
    streamOffset += bytes;
}

} // namespace platform
