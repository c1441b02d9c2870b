#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "SeedTexts.h"

namespace tesmira {
namespace {

std::string ExpectedTexts(std::string_view game) {
    std::ifstream file(std::string(TESMIRA_SEED_TEXTS) + "/" + std::string(game) + ".txt",
                       std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Every game's seeded puzzles match the texts the Linux build wrote. Should a generator change
// on purpose, write them anew with `seed_texts tests/seeds/expected` from the Linux build.
class SameSeed : public ::testing::TestWithParam<std::string_view> {};

TEST_P(SameSeed, GivesTheSamePuzzlesOnEveryPlatform) {
    const std::string expected = ExpectedTexts(GetParam());
    ASSERT_FALSE(expected.empty()) << "no expected texts for " << GetParam();
    EXPECT_EQ(SeedTexts(GetParam()), expected);
}

INSTANTIATE_TEST_SUITE_P(EveryGame, SameSeed, ::testing::ValuesIn(SeededGames()),
                         [](const ::testing::TestParamInfo<std::string_view>& info) {
                             return std::string(info.param);
                         });

}  // namespace
}  // namespace tesmira
