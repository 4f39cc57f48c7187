// The single-value driver parameters of NIC-driver ports, one descriptor
// each, and the generic accessors that read and write any of them. The
// back-end table points its getters and setters at the accessors with the
// descriptor (cnaVkPortBackEnd.cpp); a new parameter is one descriptor here
// and one pair of lines there.
#pragma once

#include "cnaCommon.h"
#include "cnaRecords.h"

#include <cstdint>
#include <span>

// How the interface value maps to the parameter's text.
enum class vkParamConv : uint8_t {
  Indexed,      // interface value values[i] <-> text "i"
  Bool,         // non-zero -> "1"; 0/1 read as they are
  RssBool,      // exactly 1 -> "1"
  Number,       // the number itself, unchecked
  FlowControl,  // 1/3/4/5 <-> 0/2/1/3
};

// What a failed read logs besides the parameter name.
enum class vkParamLog : uint8_t { Name, InstanceAndName };

struct vkDriverParam {
  const char* getOp;  // the names reads and writes log under
  const char* setOp;
  const char* name;  // the driver's name; nullptr: it depends on the host (RSS rings)
  vkParamConv conv;
  std::span<const uint32_t> values{};  // the interface values of an Indexed parameter
  uint32_t preset = 0;                 // the output while the read has not succeeded
  vkParamLog readLog = vkParamLog::Name;
  bool unsignedText = false;  // Number: written "%u" rather than "%d"
};

template <uint32_t... V>
inline constexpr uint32_t vkParamValueArray[] = {V...};
// The interface values of an Indexed parameter, in text order.
template <uint32_t... V>
inline constexpr std::span<const uint32_t> vkIndexed{vkParamValueArray<V...>};

inline constexpr vkDriverParam kVkPortVLANID{
    .getOp = "vkGetPortVLANID", .setOp = "vkSetPortVLANID", .name = "VlanID", .conv = vkParamConv::Number};
inline constexpr vkDriverParam kVkPortOptimizationMode{.getOp = "vkGetPortOptimizationMode",
                                                       .setOp = "vkSetPortOptimizationMode",
                                                       .name = "Optimization",
                                                       .conv = vkParamConv::Indexed,
                                                       .values = vkIndexed<1, 2>};
inline constexpr vkDriverParam kVkTransmitBufferCount{.getOp = "vkGetTransmitBufferCount",
                                                      .setOp = "vkSetTransmitBufferCount",
                                                      .name = "Number of Transmit Buffers",
                                                      .conv = vkParamConv::Indexed,
                                                      .values = vkIndexed<1024, 2048, 4096>};
inline constexpr vkDriverParam kVkReceiveBufferCount{.getOp = "vkGetReceiveBufferCount",
                                                     .setOp = "vkSetReceiveBufferCount",
                                                     .name = "Number of Receive Buffers ",
                                                     .conv = vkParamConv::Indexed,
                                                     .values = vkIndexed<1024, 2048, 4096, 8192, 16384, 32768>};
inline constexpr vkDriverParam kVkMaxJumboBuffers{.getOp = "vkGetMaxJumboBuffers",
                                                  .setOp = "vkSetMaxJumboBuffers",
                                                  .name = "Max Jumbo Buffers",
                                                  .conv = vkParamConv::Indexed,
                                                  .values = vkIndexed<1024, 2048, 4096, 8192>,
                                                  .readLog = vkParamLog::InstanceAndName};
inline constexpr vkDriverParam kVkHealthMonitoringEnabled{.getOp = "vkGetHealthMonitoringEnabled",
                                                          .setOp = "vkSetHealthMonitoringEnabled",
                                                          .name = "Health Monitoring",
                                                          .conv = vkParamConv::Bool,
                                                          .readLog = vkParamLog::InstanceAndName};
inline constexpr vkDriverParam kVkChimneyMode{.getOp = "vkGetChimneyMode",
                                              .setOp = "vkSetChimneyMode",
                                              .name = "Chimney Mode",
                                              .conv = vkParamConv::Indexed,
                                              .values = vkIndexed<1, 2>};
inline constexpr vkDriverParam kVkRxCompletionQueueSize{.getOp = "vkGetRxCompletionQueueSize",
                                                        .setOp = "vkSetRxCompletionQueueSize",
                                                        .name = "CompletionQueueSize",
                                                        .conv = vkParamConv::Indexed,
                                                        .values = vkIndexed<1024, 2048, 4096, 8192, 16384, 32768>};
inline constexpr vkDriverParam kVkInterruptModerationEnabled{.getOp = "vkGetInterruptModerationEnabled",
                                                             .setOp = "vkSetInterruptModerationEnabled",
                                                             .name = "Interrupt Moderation",
                                                             .conv = vkParamConv::Bool};
inline constexpr vkDriverParam kVkRSSRingCount{.getOp = "vkGetRSSRingCount",
                                               .setOp = "vkSetRSSRingCount",
                                               .name = nullptr,
                                               .conv = vkParamConv::Number,
                                               .unsignedText = true};
inline constexpr vkDriverParam kVkRSSModeEnabled{.getOp = "vkGetRSSModeEnabled",
                                                 .setOp = "vkSetRSSModeEnabled",
                                                 .name = "ReceiveSideScaling",
                                                 .conv = vkParamConv::RssBool};
inline constexpr vkDriverParam kVkFlowControl{.getOp = "vkGetFlowControl",
                                              .setOp = "vkSetFlowControl",
                                              .name = "FlowControl",
                                              .conv = vkParamConv::FlowControl,
                                              .readLog = vkParamLog::InstanceAndName};
inline constexpr vkDriverParam kVkTCPConnectionOffloadIPv4Enabled{.getOp = "vkGetTCPConnectionOffloadIPv4Enabled",
                                                                  .setOp = "vkSetTCPConnectionOffloadIPv4Enabled",
                                                                  .name = "TCPConnectionOffloadIPv4 ",
                                                                  .conv = vkParamConv::Bool,
                                                                  .preset = 1};
inline constexpr vkDriverParam kVkLargeReceiveOffloadEnabled{.getOp = "vkGetLargeReceiveOffloadEnabled",
                                                             .setOp = "vkSetLargeReceiveOffloadEnabled",
                                                             .name = "Large Receive Offload",
                                                             .conv = vkParamConv::Bool,
                                                             .preset = 1};

// The generic accessors. A read leaves the preset in the output until it
// succeeds; an interface value or text outside the descriptor answers 9.
CNA_STATUS vkGetParam(const vkDriverParam& param, const portData* port, uint32_t* out);
CNA_STATUS vkGetParam(const vkDriverParam& param, const portData* port, uint8_t* out);
CNA_STATUS vkSetParam(const vkDriverParam& param, const portData* port, uint32_t value, uint8_t reset);
