// Loading the stored texts with the program's own decoder: the texts and the template
// land where the offsets say, the main dialog's 1024-byte copy stays inside the block,
// and output that would reach the guard bytes is refused.
#include "image/message_catalog.h"

#include <gtest/gtest.h>
#include <string.h>

#include <vector>

#include "decode/inflate.h"
#include "image/catalog_data.h"
#include "unit/catalog_fixture.h"
#include "unit/zip_writer.h"

TEST(MessageCatalog, LoadsTheTextsAndTheTemplate) {
  LoadCatalogForTests();
  EXPECT_STREQ(MessageText(MsgIncompleteImage),
               "This is an incomplete self-extractor;\nplease re-create the file and try again.");
  EXPECT_STREQ(MessageText(MsgAutoKeyword), "AUTO");
  EXPECT_STREQ(MessageText(MsgThisFile), "this self-extractor file");
  const uint8_t* dialog = reinterpret_cast<const uint8_t*>(MessageText(MsgMainDialogTemplate));
  // The first four bytes of the template are assembled little-endian; the top byte is cast to
  // uint32_t first so that shifting it by 24 cannot overflow an int.
  EXPECT_EQ(dialog[0] | dialog[1] << 8 | dialog[2] << 16 | static_cast<uint32_t>(dialog[3]) << 24, 0x90C800C4u);
  // The 1024-byte copy taken from the template's start must end at or before the end of the
  // catalog block.
  EXPECT_LE(dialog + kMainTemplateCopySize, reinterpret_cast<const uint8_t*>(MessageCatalog) + kCatalogBlockSize);
  // Every byte from 642 to the end of the copy must be zero.
  for (int i = 642; i < kMainTemplateCopySize; ++i) ASSERT_EQ(dialog[i], 0) << i;
}

TEST(MessageCatalog, ADecoderFaultOnTheTextsIsNamedAsOne) {
  LoadCatalogForTests();
  // An empty string means the intact stream inflates without a fault.
  EXPECT_EQ(CatalogInflateFailure(CatalogStream1, kCatalogStream1Length), "");
  std::vector<uint8_t> damaged(CatalogStream1, CatalogStream1 + kCatalogStream1Length);
  damaged[0] |= 0x06;  // the first block's type becomes 3, which no stream holds
  EXPECT_EQ(CatalogInflateFailure(damaged.data(), static_cast<uint32_t>(damaged.size())),
            "the decoder fails on the stored texts (a bad block, result 2): a decoder fault, not a fault of the "
            "test that ran");
  // Half the stream is a cut-off stream, and it is reported as bad data (result 1) rather than as
  // a bad block.
  EXPECT_NE(CatalogInflateFailure(CatalogStream1, kCatalogStream1Length / 2).find("(bad data, result 1)"), std::string::npos)
      << CatalogInflateFailure(CatalogStream1, kCatalogStream1Length / 2);
}

TEST(MessageCatalog, OutputThatReachesTheGuardBytesIsRefused) {
  LoadCatalogForTests();
  struct Case {
    size_t inflatedLength;
    bool accepted;
  } cases[] = {{5616, true}, {5617, true}, {5618, false}, {5619, false}, {8000, false}};
  for (const Case& c : cases) {
    std::vector<uint8_t> stream = DeflateRaw(std::string(c.inflatedLength, 'x'));
    std::vector<uint8_t> block(kCatalogBlockSize, 0);
    EXPECT_EQ(InflateGuardedBlock(stream.data(), static_cast<uint32_t>(stream.size()), block.data()) == kInflateOk,
              c.accepted)
        << c.inflatedLength;
    // Both guard bytes must keep their values for accepted and refused lengths alike, so a refusal
    // has to come before any output reaches them.
    EXPECT_EQ(block[kCatalogGuardIndex], 0xDE);
    EXPECT_EQ(block[kCatalogGuardIndex + 1], 0xAD);
  }
  std::vector<uint8_t> damaged = DeflateRaw("some text");
  damaged[0] |= 0x06;  // block type 3
  std::vector<uint8_t> block(kCatalogBlockSize, 0);
  // A bad block type must also fail the guarded inflate, not only output that is too long.
  EXPECT_NE(InflateGuardedBlock(damaged.data(), static_cast<uint32_t>(damaged.size()), block.data()), kInflateOk);
}
