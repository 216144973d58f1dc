#pragma once
// Every engine-managed thing (objects, components, assets) derives from Object, which gives it a
// generational id. Ref<T> (ref.h) holds that id and reads empty once the object is destroyed.
// Ids are handed out and resolved on the main thread only.
#include <cstddef>
#include <cstdint>

namespace qm {

struct ObjectId {
  std::uint32_t index = 0;  // 0 is the null id
  std::uint32_t generation = 0;
  friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }

 private:
  ObjectId id_;
};

namespace detail {
// The live object with this id, or nullptr when it was destroyed (or the id is null).
Object* resolveObject(ObjectId id);
// How many objects are alive right now (all kinds).
std::size_t liveObjectCount();
}  // namespace detail

}  // namespace qm
