#include "cnaHostSnapshot.h"

namespace {
thread_local HostSnapshot* tSnapshot = nullptr;
}  // namespace

HostSnapshot* cnaHostSnapshot() { return tSnapshot; }

void cnaForgetHostSnapshot() {
  // Walks in progress keep the lists they hold.
  if (tSnapshot != nullptr) *tSnapshot = HostSnapshot{};
}

HostSnapshotScope::HostSnapshotScope() {
  if (tSnapshot != nullptr) return;
  owned_ = std::make_unique<HostSnapshot>();
  tSnapshot = owned_.get();
}

HostSnapshotScope::~HostSnapshotScope() {
  if (owned_) tSnapshot = nullptr;
}
