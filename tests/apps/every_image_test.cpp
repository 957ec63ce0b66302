// What every image must do, by the table of image_rules.cpp.

#include <iterator>
#include <set>
#include <sstream>

#include "sim/memory_map.h"
#include "tests/apps/image_rules.h"
#include "tests/support/reference.h"
#include "tests/support/support.h"

namespace sim {
namespace {

// Runs the same checks on each image of the table, with expectations worked out from that image's
// rules. The register tests record writes between two points of the program and compare them with
// a list. The sound tests record each code that the converter is given; followPasses() then hands
// these to the rules block by block and compares the predicted LEDs and text with what the board
// put out.
constexpr uint32_t kUartData = 0x4000C000;

std::set<std::string> wordsOf(const std::string& text) {
  std::istringstream stream(text);
  return {std::istream_iterator<std::string>(stream), {}};
}

// Noise around a bias, whose loudness changes every 32 conversions.
Signal unevenNoise() {
  // The state lives in the closure and the seed is fixed, so each signal made here gives the same
  // codes. They stay between 100 and 3100, clear of both rails.
  return [random = std::mt19937{7}, count = 0, swing = 0](Cycles) mutable {
    if (count++ % 32 == 0) swing = std::uniform_int_distribution{400, 1500}(random);
    return 1600 + std::uniform_int_distribution{-swing, swing}(random);
  };
}

// The set-up's register writes, from main on. A read-modify-write shows the bits that it kept.
std::vector<Write> expectedSetUp(const ImageRules& rules) {
  const bool timed = rules.sampling != Sampling::kPolled;
  std::vector<Write> writes;
  const auto add = [&](bool wanted, std::initializer_list<Write> more) {
    if (wanted) writes.insert(writes.end(), more);
  };
  // UART0, port A, port F, port E
  add(true, {{0x400FE618, 1},
             {0x400FE608, 1},
             {0x4000C030, 0},
             {0x4000C024, 8},
             {0x4000C028, 44},
             {0x4000C02C, 0x70},
             {0x4000C030, 0x301}});
  add(true,
      {{0x4000451C, 3}, {0x40004420, 3}, {0x4000452C, 0}, {0x4000452C, 0x11}, {0x40004528, 0}});
  add(true, {{0x400FE108, 0x20}, {0x40025400, 2}, {0x4002551C, 2}});
  add(true,
      {{0x400FE108, 0x30}, {0x400FE608, 0x11}, {0x40024420, 8}, {0x4002451C, 0}, {0x40024528, 8}});
  // ADC0
  add(true, {{0x400FE638, 1}});
  add(timed, {{0x400FE65C, 1}});
  add(true, {{0x40038000, 0}, {0x40038014, 0}});
  add(timed, {{0x40038014, 0x5000}});
  add(rules.converterSpeed != 0, {{0x40038FC4, 0}, {0x40038FC4, rules.converterSpeed}});
  add(true, {{0x400380A0, 0}, {0x400380A4, 6}, {0x40038000, 8}});
  // Wide Timer 0, the interrupt
  add(timed, {{0x4003600C, 0},
              {0x40036000, 4},
              {0x40036004, 2},
              {0x40036028, rules.countLoad},
              {0x4003600C, 0x20},
              {0x4003600C, 0x21}});
  add(true, {{0x4003800C, 0xFF}});
  // Interrupt 17 has bit 17 of the enable register, and byte 17 % 4 = 1 of the priority register
  // at 0x400 + 17 / 4 * 4 = 0x410.
  add(timed, {{0x40038008, 8}, {0xE000E410, 0x2000}, {0xE000E100, 0x20000}});
  return writes;
}

class EveryImage : public testing::TestWithParam<ImageRules> {
 protected:
  struct Conversion {
    Cycles time;
    int code;
  };

  void connect(Signal signal) {
    // Notes each code with its time on the way to the converter. The lambda holds this fixture's
    // address, which stays valid because the board is a member.
    board.connect([this, signal = std::move(signal)](Cycles time) {
      conversions_.push_back({time, signal(time)});
      return conversions_.back().code;
    });
  }

  // Takes the next block's conversions off the record.
  std::vector<int> takeBlock() {
    // Taking a span of more elements than there are would be undefined, so this check must come
    // first.
    if (conversions_.size() < rules.blockSize) throw std::runtime_error("too few conversions");
    const auto block = std::span(conversions_).first(rules.blockSize);
    std::vector<int> codes;
    for (const Conversion& conversion : block) codes.push_back(conversion.code);
    if (rules.sampling == Sampling::kConsecutive) {
      // A block of n conversions spans n - 1 periods, and a period is one clock longer than the
      // timer's load.
      EXPECT_EQ(block.back().time - block.front().time, (block.size() - 1) * (rules.countLoad + 1));
    }
    conversions_.erase(conversions_.begin(), conversions_.begin() + std::ssize(block));
    return codes;
  }

  // Where the sequencer runs on, a pass loses all its conversions but the first.
  void forgetConversionsLostUntil(Cycles endOfPass) {
    if (rules.sampling != Sampling::kHeldFirst) return;
    const auto kept = std::ranges::upper_bound(conversions_, endOfPass, {}, &Conversion::time);
    // takeBlock() has already run, so the front is the first conversion after the block, the one
    // that is kept. It must not be later than endOfPass, or the range would run backwards.
    conversions_.erase(conversions_.begin() + 1, kept);
  }

  // Holds the core up just before the redraw, so that the pass ends half-way between two
  // conversions and it is clear which of them belong to the next block.
  void timeEndOfPass() {
    if (rules.sampling != Sampling::kHeldFirst) return;
    // An estimate of the time from here to the end of the pass. It may be wrong by less than half
    // a period before a conversion changes sides.
    constexpr Cycles kRedrawCycles = 62'300;
    board.runTo("screenUpdate");
    const Cycles period = rules.countLoad + 1;
    const Cycles phase = (board.now() + kRedrawCycles - conversions_.back().time) % period;
    // With a period of 1000 and a phase of 700, the wait is 800, and the pass ends at 1500,
    // half-way into a period. The extra whole period keeps the wait positive for every phase.
    board.haltFor(period + period / 2 - phase);
  }

  // Checks each pass's LEDs, and all the text, against the conversions that the image was given.
  void followPasses(int passes) {
    std::string text = rules.greeting;
    for (int i = 0; i < passes; ++i) {
      SCOPED_TRACE(testing::Message() << "pass " << i);
      timeEndOfPass();
      const Redraw redraw = board.nextRedraw();
      // The block must be taken before the lost conversions are forgotten, since that step expects
      // the next block's first conversion at the front.
      const Pass expected = rules.pass(takeBlock());
      forgetConversionsLostUntil(redraw.pulses.back().fall);
      EXPECT_EQ(redraw.pulses.size(), 3072);
      EXPECT_EQ(redraw.levels(), expected.levels);
      EXPECT_TRUE(redraw.leds == reference::ledsFor(expected.levels));
      text += expected.console;
    }
    board.haltFor(cyclesIn(0.001));  // for a marker that follows the redraw
    EXPECT_EQ(board.takeConsole(), text);
    // No character was turned away, so the text above is all that the image tried to send.
    EXPECT_FALSE(board.uart().transmitFifoHasBeenFull());
    // The limit is the size of the stack area.
    EXPECT_LE(board.core().deepestStack(), 4096);
  }

  const ImageRules& rules = GetParam();
  Board board{image(rules.name)};

 private:
  std::vector<Conversion> conversions_;
};

TEST_P(EveryImage, SetsTheChipUpInOrder) {
  board.runTo("main");
  const auto writes = recordWrites(board);
  board.runFor(cyclesIn(0.005));

  const std::vector<Write> expected = expectedSetUp(rules);
  std::erase_if(*writes, [](Write write) { return write.address == kUartData; });
  // Cuts off what follows the set-up. If too few writes were recorded, the list is filled with
  // empty ones, which then fail the comparison.
  writes->resize(expected.size());
  EXPECT_THAT(*writes, ElementsAreArray(expected));
}

TEST_P(EveryImage, KeepsTheHandlerOutInItsOwnWay) {
  const bool byAdcMask = rules.mask == Mask::kAdcMask;
  const bool stopsSequencer = rules.sampling == Sampling::kConsecutive;
  std::vector<Write> expected;  // from one redraw to the next: first resuming, then pausing
  if (byAdcMask && stopsSequencer) expected.push_back({0x4003800C, 0xFF});
  if (byAdcMask) expected.push_back({0x40038008, 8});
  if (stopsSequencer) expected.push_back({0x40038000, 8});
  for (size_t i = 0; i < rules.blockSize; ++i) {
    // Without a timer the image starts each conversion itself; in the other modes no such write
    // may appear.
    if (rules.sampling == Sampling::kPolled) expected.push_back({0x40038028, 8});
    expected.push_back({0x4003800C, 8});
  }
  if (byAdcMask) expected.push_back({0x40038008, 0});
  if (stopsSequencer) expected.push_back({0x40038000, 0});

  board.runTo("screenUpdate");
  const auto writes = recordWrites(board);
  // Both stops are on entry to the redraw, so the record holds one whole cycle: the redraw, the
  // sampling of a block and the pause after it.
  board.runTo("screenUpdate");

  std::erase_if(*writes, [](Write write) {
    return write.address == kUartData || write.address == kPortFData;
  });
  EXPECT_THAT(*writes, ElementsAreArray(expected));
  // An image that does not mask at the ADC keeps the handler out at the core, so just one of the
  // two masks is in use.
  EXPECT_EQ(board.core().interruptsMasked(), !byAdcMask);
}

TEST_P(EveryImage, ShowsAndTellsWhatItSampled) {
  connect(unevenNoise());
  followPasses(3);
}

TEST_P(EveryImage, DrawsWholeFramesAtBothRails) {
  const size_t n = rules.blockSize;
  // The first block stays at the top rail, the second alternates between the rails, and the rest
  // of the 100 blocks are zeros. Where conversions are lost during a pass, the image's blocks
  // start later in this list.
  std::vector<int> codes(n, kTopCode);
  for (size_t i = 0; i < n; ++i) codes.push_back(i % 2 == 0 ? kTopCode : 0);
  codes.resize(100 * n, 0);
  connect(repeating(codes));
  followPasses(4);
}

TEST_P(EveryImage, IgnoresAFloodOfReceivedBytes) {
  const auto observe = [&](std::string_view typed) {
    Board fresh{image(rules.name)};
    fresh.connect(unevenNoise());
    fresh.type(typed);
    fresh.nextRedraw();
    const Redraw second = fresh.nextRedraw();
    // The time is compared too, so received bytes may not cost the image even one clock.
    return std::tuple(second.time, second.levels(), fresh.takeConsole());
  };
  const auto flood = randomValues<char>(50'000, 1);  // lasts more than 4 s
  EXPECT_EQ(observe({flood.begin(), flood.end()}), observe(""));
}

TEST_P(EveryImage, AcknowledgesAndDropsAConversionWhenTheBlockIsFull) {
  board.connect(constant(2000));
  board.runTo("screenUpdate");  // the handler is kept out, so that we can stand in for the NVIC
  const auto count = [&] { return board.read<uint16_t>("samplesRead")[0]; };
  // Each direct call stores one more sample, until the count reaches the block size.
  for (size_t i = count(); i < rules.blockSize; ++i) board.call("ADC0_SS3_ISR");
  ASSERT_EQ(count(), rules.blockSize);

  const Symbol stack = board.image().symbol("pui32Stack");
  const auto data = [&] {
    auto bytes = board.read<uint8_t>(kSram.base, kSram.size);
    // The call uses the stack, so that area is blanked and only the image's variables are
    // compared.
    std::fill_n(bytes.begin() + (stack.address - kSram.base), stack.size, 0);
    return bytes;
  };
  const auto before = data();
  const auto writes = recordWrites(board);
  board.call("ADC0_SS3_ISR");
  EXPECT_TRUE(data() == before);
  // The interrupt must be cleared even when its sample is dropped; otherwise the line would stay
  // raised and the handler would run again at once.
  EXPECT_THAT(*writes, ElementsAre(Write{0x4003800C, 8}));
}

TEST_P(EveryImage, LinksItsOwnRoutinesAndNoOthers) {
  const std::string common =
      " g_pfnVectors pui32Stack ResetISR NmiSR FaultISR IntDefaultHandler main ADC0_SS3_ISR "
      "samplesRead delayMs delayUs LEDstripInit Write_Level screenUpdate UART_Init UART_Write "
      "UART_Read UART_debug ";
  const std::set<std::string> own = wordsOf(rules.symbols + common + rules.buffer);
  std::set<std::string> all = own;
  // Adds the symbols special to other images, so that the loop also checks that none of them was
  // linked into this one.
  for (const ImageRules& other : allImages()) all.merge(wordsOf(other.symbols));
  for (const std::string& name : all) {
    EXPECT_EQ(board.image().find(name).has_value(), own.contains(name)) << name;
  }
  EXPECT_EQ(board.image().symbol(rules.buffer).size, rules.bufferBytes);
}

TEST_P(EveryImage, HasTheSameFlashContentsInItsBinFile) {
  const std::vector<uint8_t>& flash = board.image().flash();
  // Compared as one truth value, so that a difference does not print the whole flash.
  EXPECT_TRUE(contentsOf(built(rules.name + ".bin")) == std::string(flash.begin(), flash.end()));
}

// The image's name becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(, EveryImage, testing::ValuesIn(allImages()),
                         [](const auto& test) { return test.param.name; });

TEST(ImageTable, CoversEveryImageThatIsBuilt) {
  std::vector<std::filesystem::path> listed;
  for (const ImageRules& rules : allImages()) listed.push_back(image(rules.name));
  // Fails both for a built image that the table lacks and for a table entry that was not built.
  EXPECT_THAT(imagesIn(built("")), testing::UnorderedElementsAreArray(listed));
}

}  // namespace
}  // namespace sim
