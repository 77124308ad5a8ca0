#pragma once
// One frame's drawing, recorded during the scene walk and played afterwards.
//
// Nodes add quad commands (and, for effects such as clipping and render
// targets, callbacks that change GL state) tagged with their global z order.
// Playing sorts each queue by global z, keeping the walk's order between
// equal values, so a node with a higher global z draws above the tree order
// without the walk knowing. A group is a nested queue played as one command:
// a clipping node's stencil set-up, content and tear-down stay together
// whatever the global z of the nodes inside.

#include <functional>
#include <memory>
#include <vector>

#include "engine/render/gl/QuadBatch.h"

namespace engine::gl {

class ShaderProgram;

class RenderQueue {
 public:
  using Callback = std::function<void(QuadBatch&)>;

  RenderQueue();

  // Quads are copied; texture 0 means untextured (white).
  void addQuads(float globalZ, const Quad* quads, size_t count, unsigned texture,
                const ShaderProgram* program, BlendFunc blend,
                std::shared_ptr<const UniformApplier> uniforms = nullptr);
  // Room for `count` quads of one state, to be filled by the caller before
  // the next call (the pointer is valid until then); nullptr for no program.
  Quad* appendQuads(float globalZ, size_t count, unsigned texture, const ShaderProgram* program,
                    BlendFunc blend, std::shared_ptr<const UniformApplier> uniforms = nullptr);
  // Runs at its place in the played order; the batch is flushed first.
  void addCallback(float globalZ, Callback callback);

  // Commands added until the matching popGroup() go into a new queue, itself
  // one command of the current queue. An unsorted group plays in the order
  // of recording (a clip's stencil must come before its content whatever
  // their global z). Returns the group's id.
  size_t pushGroup(float globalZ, bool sorted = true);
  void popGroup();
  // Opens a group that is not part of any queue, for playing at once with
  // playGroup() (render textures draw outside the frame's order).
  size_t pushDetachedGroup();

  // Plays the frame's root queue, or one group; the batch is flushed at the end.
  void play(QuadBatch& batch);
  void playGroup(size_t group, QuadBatch& batch);

  // Forgets everything recorded (after play, at the start of the next frame).
  void clear();

  bool empty() const;
  size_t depth() const { return stack_.size(); }

 private:
  struct Command {
    enum class Kind { kQuads, kCallback, kGroup };
    Command(Kind k, float z) : kind(k), globalZ(z) {}
    Kind kind;
    float globalZ;
    size_t first = 0, count = 0;  // quads in quads_
    unsigned texture = 0;
    const ShaderProgram* program = nullptr;
    BlendFunc blend{};
    std::shared_ptr<const UniformApplier> uniforms;
    size_t callback = 0;  // index in callbacks_
    size_t group = 0;     // index in queues_
  };
  void add(Command c);
  void playQueue(size_t queue, QuadBatch& batch);

  std::vector<Quad> quads_;
  std::vector<Callback> callbacks_;
  std::vector<std::vector<Command>> queues_;  // 0 is the root
  std::vector<bool> sorted_;                  // per queue
  std::vector<size_t> stack_;                 // queues being filled, innermost last
};

}  // namespace engine::gl
