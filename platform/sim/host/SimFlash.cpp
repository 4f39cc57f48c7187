// Flash regions of the simulated adapters and the record of their writes.
#include "sim/SimFlash.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <stdexcept>

namespace sim {

namespace {

void putLe16(Bytes& b, size_t at, uint32_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
void putLe32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

Node* regionNode(Node& adapter, uint32_t code) {
  Node* flash = adapter.child("flash");
  return flash ? flash->find("region", "code", std::to_string(code)) : nullptr;
}

// Region writes of at least this size keep their bytes in a file of the host
// folder's "flash" folder rather than in the store: a store commit of a whole
// firmware image costs several times the write itself.
constexpr size_t kFileBackedMin = 1u << 20;

namespace fs = std::filesystem;

fs::path regionFilePath(const std::string& name) { return fs::path(hostFolder()) / "flash" / name; }

// The bytes of the region file this process last wrote or read. File names
// are never used twice, so the kept bytes stay true while the name is seen.
struct RegionFileCache {
  std::mutex m;
  std::string name;
  std::shared_ptr<const std::string> bytes;
};
RegionFileCache& regionFileCache() {
  static auto* c = new RegionFileCache;
  return *c;
}

void keepRegionFile(const std::string& name, std::shared_ptr<const std::string> bytes) {
  RegionFileCache& c = regionFileCache();
  std::lock_guard<std::mutex> g(c.m);
  c.name = name;
  c.bytes = std::move(bytes);
}

std::shared_ptr<const std::string> regionFileBytes(const std::string& name) {
  RegionFileCache& c = regionFileCache();
  {
    std::lock_guard<std::mutex> g(c.m);
    if (c.name == name) return c.bytes;
  }
  auto bytes = std::make_shared<std::string>();
  const int fd = ::open(regionFilePath(name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;  // a region whose file is gone reads as zeros
  const off_t size = ::lseek(fd, 0, SEEK_END);
  bytes->resize(size > 0 ? size_t(size) : 0);
  size_t done = 0;
  while (done < bytes->size()) {
    const ssize_t n = ::pread(fd, bytes->data() + done, bytes->size() - done, off_t(done));
    if (n <= 0) break;
    done += size_t(n);
  }
  ::close(fd);
  bytes->resize(done);
  keepRegionFile(name, bytes);
  return bytes;
}

// Writes a new region file; its name, or empty when it cannot be written.
std::string writeRegionFile(const std::string& serial, uint32_t code, const uint8_t* data, size_t size) {
  static std::atomic<uint64_t> made{0};
  char name[160];
  std::snprintf(name, sizeof name, "%s-%02x-%d-%llu-%llu.bin", serial.c_str(), code & 0xFF, int(::getpid()),
                static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()),
                static_cast<unsigned long long>(++made));
  std::error_code ec;
  fs::create_directories(regionFilePath(name).parent_path(), ec);
  const int fd = ::open(regionFilePath(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return {};
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) break;
    done += size_t(n);
  }
  ::close(fd);
  if (done != size) {
    fs::remove(regionFilePath(name), ec);
    return {};
  }
  keepRegionFile(name, std::make_shared<const std::string>(reinterpret_cast<const char*>(data), size));
  return name;
}

// The region keeps its bytes in the store again: its file goes.
void dropRegionFile(Node& region) {
  const std::string* name = region.attr("file");
  if (!name) return;
  std::error_code ec;
  fs::remove(regionFilePath(*name), ec);
  region.unset("file");
}

Node& adapterOrThrow(Node& root, std::string_view serial) {
  Node* a = findAdapterBySerial(root, serial);
  if (a == nullptr) throw std::invalid_argument("no adapter with serial " + std::string(serial));
  return *a;
}

}  // namespace

Node* findAdapterBySerial(Node& root, std::string_view serial) {
  Node* adapters = root.child("adapters");
  return adapters ? adapters->find("adapter", "serial", serial, true) : nullptr;
}
const Node* findAdapterBySerial(const Node& root, std::string_view serial) {
  const Node* adapters = root.child("adapters");
  return adapters ? adapters->find("adapter", "serial", serial, true) : nullptr;
}

void setFlashRegion(Node& adapter, uint32_t code, const Bytes& data, uint8_t attributes) {
  Node* r = regionNode(adapter, code);
  if (r == nullptr) r = &adapter.ensure("flash").add("region").setU("code", code);
  dropRegionFile(*r);
  r->setU("attributes", attributes).setU("size", data.size()).set("data", asText(data));
  r->unset("write");
}

bool storeFlashRegion(Node& adapter, uint32_t code, const Bytes& data) {
  Node* r = regionNode(adapter, code);
  if (r == nullptr) return false;
  dropRegionFile(*r);
  r->setU("size", data.size()).set("data", asText(data));
  r->unset("write");
  return true;
}

std::optional<FlashRegionView> flashRegionView(const Node& adapter, uint32_t code) {
  const Node* flash = adapter.child("flash");
  const Node* r = flash ? flash->find("region", "code", std::to_string(code)) : nullptr;
  if (r == nullptr) return std::nullopt;
  FlashRegionView view;
  std::string_view bytes;
  if (const std::string* file = r->attr("file")) {
    view.owned = regionFileBytes(*file);
    bytes = *view.owned;
  } else if (const std::string* raw = r->attr("data")) {
    bytes = *raw;
  }
  view.size = size_t(r->getU("size", bytes.size()));
  view.bytes = bytes.substr(0, view.size);
  return view;
}

std::optional<Bytes> flashRegion(const Node& adapter, uint32_t code) {
  auto view = flashRegionView(adapter, code);
  if (!view) return std::nullopt;
  Bytes data = asBytes(view->bytes);
  data.resize(view->size, 0);
  return data;
}

std::optional<size_t> flashRegionSize(const Node& adapter, uint32_t code) {
  auto view = flashRegionView(adapter, code);
  if (!view) return std::nullopt;
  return view->size;
}

void setFlashLayoutOverride(Node& adapter, const Bytes& table) {
  Node& flash = adapter.ensure("flash");
  if (table.empty())
    flash.unset("layout");
  else
    flash.set("layout", asText(table));
}

Bytes flashLayoutTable(const Node& adapter) {
  const Node* flash = adapter.child("flash");
  if (flash != nullptr && flash->has("layout")) return asBytes(*flash->attr("layout"));
  std::vector<const Node*> regions;
  if (flash != nullptr) regions = flash->all("region");
  Bytes t(8 + 16 * regions.size(), 0);
  putLe16(t, 0, uint32_t(flash ? flash->getU("tableVersion", 1) : 1));
  putLe16(t, 2, uint32_t(16 * regions.size()));
  uint32_t offset = 0;
  for (size_t i = 0; i < regions.size(); ++i) {
    const uint32_t code = uint32_t(regions[i]->getU("code")) & 0xFF;
    const uint32_t attributes = uint32_t(regions[i]->getU("attributes")) & 0xFF;
    const uint32_t size = uint32_t(regions[i]->getU("size"));
    putLe32(t, 8 + 16 * i, code | attributes << 24);
    putLe32(t, 12 + 16 * i, size);
    putLe32(t, 16 + 16 * i, offset);
    offset += size;
  }
  return t;
}

std::vector<FlashWrite> flashWrites(const Node& adapter) {
  std::vector<FlashWrite> out;
  const Node* flash = adapter.child("flash");
  if (flash == nullptr) return out;
  for (const Node* w : flash->all("write")) {
    FlashWrite fw{w->getU("seq"), uint32_t(w->getU("region")), {}, size_t(w->getU("size"))};
    // The bytes are kept once, in the region, for as long as it holds them.
    const Node* r = flash->find("region", "code", std::to_string(fw.region));
    if (r != nullptr && r->has("write") && r->getU("write") == fw.seq)
      if (auto view = flashRegionView(adapter, fw.region)) fw.data = asBytes(view->bytes);
    out.push_back(std::move(fw));
  }
  return out;
}

bool writeFlashRegion(Node& adapter, uint32_t code, const uint8_t* data, size_t size) {
  Node* r = regionNode(adapter, code);
  if (r == nullptr) return false;
  Node& flash = adapter.ensure("flash");
  const uint64_t seq = flash.getU("writes", 0) + 1;
  flash.setU("writes", seq);
  flash.add("write").setU("seq", seq).setU("region", code).setU("size", size);
  dropRegionFile(*r);
  const std::string file = size >= kFileBackedMin ? writeRegionFile(adapter.get("serial"), code, data, size) : "";
  if (!file.empty()) {
    r->unset("data");
    r->set("file", file);
  } else {
    r->set("data", std::string_view(reinterpret_cast<const char*>(data), size));
  }
  r->setU("size", size).setU("write", seq);
  return true;
}

SimHost& addFlashRegion(SimHost& host, std::string_view serial, uint32_t code, const Bytes& data,
                        uint8_t attributes) {
  return host.edit([&](Node& root) { setFlashRegion(adapterOrThrow(root, serial), code, data, attributes); });
}

SimHost& setFlashLayoutBytes(SimHost& host, std::string_view serial, const Bytes& table) {
  return host.edit([&](Node& root) { setFlashLayoutOverride(adapterOrThrow(root, serial), table); });
}

std::optional<Bytes> currentFlashRegion(std::string_view serial, uint32_t code) {
  std::optional<Bytes> out;
  read([&](const Node& root) {
    if (const Node* a = findAdapterBySerial(root, serial)) out = flashRegion(*a, code);
  });
  return out;
}

std::vector<FlashWrite> currentFlashWrites(std::string_view serial) {
  std::vector<FlashWrite> out;
  read([&](const Node& root) {
    if (const Node* a = findAdapterBySerial(root, serial)) out = flashWrites(*a);
  });
  return out;
}

}  // namespace sim
