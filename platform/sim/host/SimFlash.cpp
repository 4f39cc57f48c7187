// Flash regions of the simulated adapters and the record of their writes.
#include "sim/SimFlash.h"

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
  r->setU("attributes", attributes).setU("size", data.size()).set("data", asText(data));
  r->unset("write");
}

bool storeFlashRegion(Node& adapter, uint32_t code, const Bytes& data) {
  Node* r = regionNode(adapter, code);
  if (r == nullptr) return false;
  r->setU("size", data.size()).set("data", asText(data));
  r->unset("write");
  return true;
}

std::optional<FlashRegionView> flashRegionView(const Node& adapter, uint32_t code) {
  const Node* flash = adapter.child("flash");
  const Node* r = flash ? flash->find("region", "code", std::to_string(code)) : nullptr;
  if (r == nullptr) return std::nullopt;
  const std::string* raw = r->attr("data");
  std::string_view bytes = raw ? std::string_view(*raw) : std::string_view();
  const size_t size = size_t(r->getU("size", bytes.size()));
  return FlashRegionView{size, bytes.substr(0, size)};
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
      if (const std::string* raw = r->attr("data")) fw.data = asBytes(*raw);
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
  r->setU("size", size).set("data", std::string_view(reinterpret_cast<const char*>(data), size)).setU("write", seq);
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
