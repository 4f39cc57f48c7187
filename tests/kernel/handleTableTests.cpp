// The handle table of adapters, ports and port tests.
#include "cnaHandles.h"
#include "processLockFixture.h"

#include <cstring>
#include <vector>

using kerneltest::logContains;

namespace {

struct HandleTableTest : kerneltest::ProcessLockTest {
  void TearDown() override {
    cnaDeleteCacheHandles();
    ProcessLockTest::TearDown();
  }

  static adapterData adapter(const char* serial) {
    adapterData a{};
    std::strncpy(a.serialNumber, serial, sizeof a.serialNumber - 1);
    a.backEnd = CNA_BACKEND_MVLIB;
    return a;
  }
  static portData port(const char* serial, uint32_t number) {
    portData p{};
    std::strncpy(p.serialNumber, serial, sizeof p.serialNumber - 1);
    p.portNumber = number;
    p.portBackEnd = CNA_BACKEND_NICDRV;
    std::memset(p.reserved, 0xAB, sizeof p.reserved);
    return p;
  }
};

}  // namespace

TEST_F(HandleTableTest, NumbersStartAtOneAndSkipNumbersInUse) {
  uint32_t h1 = 0, h2 = 0, h3 = 0, h4 = 0;
  adapterData a = adapter("SN1");
  portData p = port("SN1", 0);
  cnaPortTestRecord t{};
  ASSERT_EQ(cnaCreatePortHandle(&h1, &p), 0u);  // first is 1 whatever its type
  ASSERT_EQ(cnaCreateAdapterHandle(&h2, &a), 0u);
  ASSERT_EQ(cnaCreateTestHandle(&h3, &t), 0u);
  EXPECT_EQ(h1, 1u);
  EXPECT_EQ(h2, 2u);
  EXPECT_EQ(h3, 3u);
  ASSERT_EQ(cnaDeleteHandle(h2), 0u);
  ASSERT_EQ(cnaCreateAdapterHandle(&h4, &a), 0u);
  EXPECT_EQ(h4, 4u);
  for (uint32_t h : {h1, h3, h4}) EXPECT_EQ(cnaDeleteHandle(h), 0u);
  uint32_t again = 0;
  ASSERT_EQ(cnaCreateAdapterHandle(&again, &a), 0u);
  EXPECT_EQ(again, 1u);
}

TEST_F(HandleTableTest, CounterSkipsEveryNumberStillInUse) {
  // 1..4 open; delete 1 and 3; the counter moves on from 4 to 5, 6.
  adapterData a = adapter("SN");
  uint32_t h[4];
  for (auto& x : h) ASSERT_EQ(cnaCreateAdapterHandle(&x, &a), 0u);
  cnaDeleteHandle(1);
  cnaDeleteHandle(3);
  uint32_t next = 0;
  cnaCreateAdapterHandle(&next, &a);
  EXPECT_EQ(next, 5u);
  // A reset forgets the old list: numbering starts again at 1.
  cnaResetHandleList();
  cnaCreateAdapterHandle(&next, &a);
  EXPECT_EQ(next, 1u);
  cnaCreateAdapterHandle(&next, &a);
  EXPECT_EQ(next, 2u);
}

TEST_F(HandleTableTest, NewHandleRestartsTheWalkAfterEveryMatch) {
  wzLockGuard lock(gProcessLock);
  ASSERT_TRUE(lock.taken());
  // List order 5, 4, 3 with the counter at 3: 4 is found second, 5 only by
  // walking again from the head.
  cnaHandleNode* n1 = cnaNewHandle(CNA_HANDLE_PORT);
  cnaHandleNode* n2 = cnaNewHandle(CNA_HANDLE_PORT);
  cnaHandleNode* n3 = cnaNewHandle(CNA_HANDLE_PORT);
  ASSERT_TRUE(n1 && n2 && n3);
  n1->handle = 5;
  n2->handle = 4;
  cnaHandleNode* n4 = cnaNewHandle(CNA_HANDLE_TEST);
  ASSERT_NE(n4, nullptr);
  EXPECT_EQ(n4->handle, 6u);
  EXPECT_EQ(n4->type, static_cast<uint32_t>(CNA_HANDLE_TEST));
  EXPECT_EQ(n3->next, n4);  // appended at the tail
  EXPECT_EQ(n4->next, nullptr);
}

TEST_F(HandleTableTest, LookupsCheckTheType) {
  adapterData a = adapter("SNA");
  portData p = port("SNP", 2);
  cnaPortTestRecord t{};
  t.status.TestID = 512;
  uint32_t ha = 0, hp = 0, ht = 0;
  cnaCreateAdapterHandle(&ha, &a);
  cnaCreatePortHandle(&hp, &p);
  cnaCreateTestHandle(&ht, &t);

  struct Case {
    const char* what;
    uint32_t handle;
    CNA_STATUS adapterStatus, portStatus, testStatus;
  };
  const Case cases[] = {
      {"adapter", ha, 0, 10, 10},
      {"port", hp, 10, 0, 10},
      {"test", ht, 10, 10, 0},
      {"unknown", 99, 10, 10, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    adapterData* ap = nullptr;
    portData* pp = nullptr;
    cnaPortTestRecord copy{};
    cnaPortTestRecord* tp = nullptr;
    EXPECT_EQ(cnaParseAdapterHandle(c.handle, &ap), c.adapterStatus);
    EXPECT_EQ(cnaParsePortHandle(c.handle, &pp), c.portStatus);
    EXPECT_EQ(cnaParseTestHandle(c.handle, &copy), c.testStatus);
    EXPECT_EQ(cnaGetTestHandleData(c.handle, &tp), c.testStatus);
    EXPECT_EQ(ap != nullptr, c.adapterStatus == 0);  // not written on failure
    EXPECT_EQ(pp != nullptr, c.portStatus == 0);
    EXPECT_EQ(tp != nullptr, c.testStatus == 0);
  }
  EXPECT_EQ(cnaParseAdapterHandle(ha, nullptr), 0u);
  EXPECT_EQ(cnaParsePortHandle(hp, nullptr), 0u);
}

TEST_F(HandleTableTest, RecordsAreCopiedWholeAndStayInPlace) {
  portData p = port("SERIAL-0123456789", 3);
  std::strcpy(p.WmiNdisInstanceName, "ndis instance");
  std::strcpy(p.nicInstanceName, "nic0");
  uint32_t hp = 0;
  ASSERT_EQ(cnaCreatePortHandle(&hp, &p), 0u);
  p.portNumber = 77;  // the table holds its own copy
  portData* inTable = nullptr;
  ASSERT_EQ(cnaParsePortHandle(hp, &inTable), 0u);
  EXPECT_EQ(inTable->portNumber, 3u);
  EXPECT_STREQ(inTable->WmiNdisInstanceName, "ndis instance");
  EXPECT_EQ(inTable->reserved[63], 0xAB);  // all 784 bytes

  // Other handles come and go; the record does not move.
  adapterData a = adapter("X");
  uint32_t ha = 0;
  cnaCreateAdapterHandle(&ha, &a);
  cnaDeleteHandle(ha);
  portData* again = nullptr;
  cnaParsePortHandle(hp, &again);
  EXPECT_EQ(again, inTable);

  // An adapter record leaves the rest of the area zero.
  cnaCreateAdapterHandle(&ha, &a);
  adapterData* ap = nullptr;
  cnaParseAdapterHandle(ha, &ap);
  auto* node = reinterpret_cast<cnaHandleNode*>(reinterpret_cast<char*>(ap) -
                                                offsetof(cnaHandleNode, data));
  for (size_t i = sizeof(adapterData); i < kHandleRecordSize; ++i) ASSERT_EQ(node->data.raw[i], 0) << i;

  cnaPortTestRecord t{};
  t.status.passed = 4;
  t.backEnd = CNA_BACKEND_MVLIB;
  uint32_t ht = 0;
  cnaCreateTestHandle(&ht, &t);
  cnaPortTestRecord* live = nullptr;
  {
    wzLockGuard lock(gProcessLock);
    ASSERT_EQ(cnaGetTestHandleData(ht, &live), 0u);
    live->status.passed = 5;  // owners update through the pointer
  }
  cnaPortTestRecord copy{};
  ASSERT_EQ(cnaParseTestHandle(ht, &copy), 0u);
  EXPECT_EQ(copy.status.passed, 5u);
  EXPECT_EQ(copy.backEnd, CNA_BACKEND_MVLIB);
}

TEST_F(HandleTableTest, DeleteByNumberWhateverTheType) {
  portData p = port("SN", 1);
  uint32_t hp = 0;
  cnaCreatePortHandle(&hp, &p);
  EXPECT_EQ(cnaDeleteHandle(hp + 100), 10u);
  EXPECT_EQ(cnaDeleteHandle(hp), 0u);
  EXPECT_EQ(cnaParsePortHandle(hp, nullptr), 10u);
  EXPECT_EQ(cnaDeleteHandle(hp), 10u);
}

// Lookups go through an index: after many handles come and go in scattered
// order, every live number finds its own record and no gone one is found.
TEST_F(HandleTableTest, ManyHandlesComeAndGoAndEachLiveOneFindsItsRecord) {
  constexpr uint32_t kCount = 1000;
  std::vector<uint32_t> handles(kCount);
  for (uint32_t i = 0; i < kCount; ++i) {
    portData p = port("SN", i);
    ASSERT_EQ(cnaCreatePortHandle(&handles[i], &p), 0u);
  }
  auto gone = [](uint32_t i) { return i % 3 == 0 || (i > 400 && i < 600); };
  for (uint32_t i = kCount; i-- > 0;) {
    if (gone(i)) {
      ASSERT_EQ(cnaDeleteHandle(handles[i]), 0u);
    }
  }
  for (uint32_t i = 0; i < kCount; ++i) {
    portData* pd = nullptr;
    if (gone(i)) {
      EXPECT_EQ(cnaParsePortHandle(handles[i], &pd), 10u) << i;
    } else {
      ASSERT_EQ(cnaParsePortHandle(handles[i], &pd), 0u) << i;
      EXPECT_EQ(pd->portNumber, i);
    }
  }
  // A handle made after them is found as well.
  portData p = port("SN", kCount);
  uint32_t again = 0;
  ASSERT_EQ(cnaCreatePortHandle(&again, &p), 0u);
  portData* pd = nullptr;
  ASSERT_EQ(cnaParsePortHandle(again, &pd), 0u);
  EXPECT_EQ(pd->portNumber, kCount);
}

TEST_F(HandleTableTest, DeleteCacheHandlesEmptiesTheTable) {
  EXPECT_EQ(cnaDeleteCacheHandles(), 0u);  // empty table
  adapterData a = adapter("SN");
  uint32_t h = 0;
  for (int i = 0; i < 5; ++i) cnaCreateAdapterHandle(&h, &a);
  EXPECT_EQ(cnaDeleteCacheHandles(), 0u);
  EXPECT_EQ(cnaParseAdapterHandle(h, nullptr), 10u);
  cnaCreateAdapterHandle(&h, &a);
  EXPECT_EQ(h, 1u);
  // Held by this thread already: the table's lock is re-entrant.
  wzLockGuard lock(gProcessLock);
  EXPECT_EQ(cnaDeleteCacheHandles(), 0u);
}

TEST_F(HandleTableTest, NullOutHandleStillRegisters) {
  adapterData a = adapter("SN-NULL");
  EXPECT_EQ(cnaCreateAdapterHandle(nullptr, &a), 0u);
  adapterData* ap = nullptr;
  ASSERT_EQ(cnaParseAdapterHandle(1, &ap), 0u);
  EXPECT_STREQ(ap->serialNumber, "SN-NULL");
  EXPECT_EQ(cnaCreateAdapterHandle(nullptr, nullptr), 1u);  // no record to copy
}

TEST_F(HandleTableTest, ResetKeepsOldRecordsReadable) {
  portData p = port("OLD", 9);
  uint32_t hp = 0;
  cnaCreatePortHandle(&hp, &p);
  portData* old = nullptr;
  cnaParsePortHandle(hp, &old);
  cnaResetHandleList();
  EXPECT_EQ(cnaParsePortHandle(hp, nullptr), 10u);
  EXPECT_EQ(old->portNumber, 9u);
  uint32_t fresh = 0;
  cnaCreatePortHandle(&fresh, &p);
  EXPECT_EQ(fresh, 1u);
}

TEST_F(HandleTableTest, LockNotTakenAnswers21) {
  wzLock* saved = gProcessLock;
  gProcessLock = nullptr;
  adapterData a = adapter("SN");
  uint32_t h = 0;
  CNA_STATUS create = cnaCreateAdapterHandle(&h, &a);
  CNA_STATUS parse = cnaParseAdapterHandle(1, nullptr);
  CNA_STATUS remove = cnaDeleteHandle(1);
  CNA_STATUS all = cnaDeleteCacheHandles();
  gProcessLock = saved;
  EXPECT_EQ(create, 21u);
  EXPECT_EQ(h, 0u);
  EXPECT_EQ(parse, 21u);
  EXPECT_EQ(remove, 21u);
  EXPECT_EQ(all, 21u);
  EXPECT_TRUE(logContains("error locking gProcessLock"));
}
