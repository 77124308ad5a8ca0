/*
 * Stores quads of all queues in one shared array, while commands refer to quads, callbacks and
 * nested queues by index, so these references survive the arrays growing. Recording goes to the
 * queue on top of stack_, which the push and pop calls change. Playing walks a queue in order,
 * descends into groups where their command stands and hands quads to the batch. It consumes
 * nothing: the recording stays until clear().
 */
#include "engine/render/gl/RenderQueue.h"

#include <algorithm>
#include <cassert>

namespace engine::gl {

RenderQueue::RenderQueue() { clear(); }

// Leaves one empty, sorted root queue that is also the open one. add() needs stack_ to hold at
// least this entry, which is why the constructor comes through here too.
void RenderQueue::clear() {
  quads_.clear();
  callbacks_.clear();
  queues_.assign(1, {});
  sorted_.assign(1, true);
  stack_.assign(1, 0);
}

bool RenderQueue::empty() const { return queues_.size() == 1 && queues_[0].empty(); }

void RenderQueue::add(Command c) { queues_[stack_.back()].push_back(std::move(c)); }

void RenderQueue::addQuads(float globalZ, const Quad* quads, size_t count, unsigned texture,
                           const ShaderProgram* program, BlendFunc blend,
                           std::shared_ptr<const UniformApplier> uniforms) {
  if (Quad* room = appendQuads(globalZ, count, texture, program, blend, std::move(uniforms)))
    std::copy(quads, quads + count, room);
}

Quad* RenderQueue::appendQuads(float globalZ, size_t count, unsigned texture, const ShaderProgram* program,
                               BlendFunc blend, std::shared_ptr<const UniformApplier> uniforms) {
  if (count == 0 || !program) return nullptr;
  size_t first = quads_.size();
  quads_.resize(first + count);
  // Consecutive quads of the same state in one queue extend the last command.
  auto& queue = queues_[stack_.back()];
  if (!queue.empty()) {
    Command& last = queue.back();
    // The last condition keeps the range contiguous. If this queue's last command covers quads 0
    // to 3 and a detached group then records 2, the next quad is number 6, not 4, and needs a
    // command of its own.
    if (last.kind == Command::Kind::kQuads && last.globalZ == globalZ && last.texture == texture &&
        last.program == program && last.blend == blend && last.uniforms == uniforms &&
        last.first + last.count == first) {
      last.count += count;
      return &quads_[first];
    }
  }
  Command c(Command::Kind::kQuads, globalZ);
  c.first = first;
  c.count = count;
  c.texture = texture;
  c.program = program;
  c.blend = blend;
  c.uniforms = std::move(uniforms);
  add(std::move(c));
  return &quads_[first];
}

void RenderQueue::addCallback(float globalZ, Callback callback) {
  Command c(Command::Kind::kCallback, globalZ);
  c.callback = callbacks_.size();
  callbacks_.push_back(std::move(callback));
  add(std::move(c));
}

// The group's command enters the current queue before the new queue is opened, so globalZ places
// the whole group among its siblings; the z values inside only order its own content.
size_t RenderQueue::pushGroup(float globalZ, bool sorted) {
  size_t id = queues_.size();
  queues_.emplace_back();
  sorted_.push_back(sorted);
  Command c(Command::Kind::kGroup, globalZ);
  c.group = id;
  add(std::move(c));
  stack_.push_back(id);
  return id;
}

// With no command pointing at it, play() does not reach this queue; it is drawn through the
// returned id.
size_t RenderQueue::pushDetachedGroup() {
  size_t id = queues_.size();
  queues_.emplace_back();
  sorted_.push_back(true);
  stack_.push_back(id);
  return id;
}

void RenderQueue::popGroup() {
  assert(stack_.size() > 1 && "popGroup without pushGroup");
  // The root stays open even where asserts are compiled out, so an extra pop cannot leave add()
  // without a queue.
  if (stack_.size() > 1) stack_.pop_back();
}

void RenderQueue::play(QuadBatch& batch) {
  playQueue(0, batch);
  batch.flush();
}

// An id from before the last clear() may be out of range and is then ignored, or may name a newer
// group.
void RenderQueue::playGroup(size_t group, QuadBatch& batch) {
  if (group >= queues_.size()) return;
  playQueue(group, batch);
  batch.flush();
}

void RenderQueue::playQueue(size_t queue, QuadBatch& batch) {
  // Copy the order: callbacks may record into other groups while we play.
  std::vector<Command> commands = queues_[queue];
  if (sorted_[queue]) {
    // The sort must be stable: z values 1, 0, 1 play as the second, first and third command,
    // keeping the walk's order between the equal ones.
    std::stable_sort(commands.begin(), commands.end(),
                     [](const Command& a, const Command& b) { return a.globalZ < b.globalZ; });
  }
  for (const Command& c : commands) {
    switch (c.kind) {
      case Command::Kind::kQuads:
        batch.draw(&quads_[c.first], c.count, c.texture, c.program, c.blend, c.uniforms.get());
        break;
      case Command::Kind::kCallback: {
        // Quads recorded earlier must be drawn before the callback changes GL state such as the
        // stencil or framebuffer.
        batch.flush();
        // Run from a copy, since recording another callback can reallocate callbacks_ and move the
        // function during its own call.
        Callback run = callbacks_[c.callback];  // the callback may record more
        run(batch);
      } break;
      case Command::Kind::kGroup:
        // No flush at the group's edges, so quads on either side can still share a draw call.
        playQueue(c.group, batch);
        break;
    }
  }
}

}  // namespace engine::gl
