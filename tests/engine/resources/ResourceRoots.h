#pragma once
// Throw-away resource roots for loader tests: folders under the temporary directory that the
// loader is pointed at, removed (and the loader reset) when the test ends.

#include "engine/render/MaterialLibrary.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace facadia::test {

class ResourceRoots : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _base = std::filesystem::temp_directory_path() /
                (std::string("facadia-res-") + info->test_suite_name() + "-" + info->name() + "-" +
                 std::to_string(::getpid()));
        std::filesystem::remove_all(_base);
        first = _base / "content";
        second = _base / "generated";
        std::filesystem::create_directories(first);
        std::filesystem::create_directories(second);
        engine::Resources::SetRoots({first, second});
        engine::MaterialLibrary::Clear();
    }
    void TearDown() override {
        engine::Resources::SetRoots(engine::Resources::DefaultRoots());
        engine::MaterialLibrary::Clear();
        std::filesystem::remove_all(_base);
    }

    /// Writes `bytes` to `root/relative`, making folders as needed.
    static void Write(const std::filesystem::path& root, const std::string& relative, const std::string& bytes) {
        const auto file = root / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    std::filesystem::path first, second;
    const std::filesystem::path& Base() const { return _base; }

private:
    std::filesystem::path _base;
};

}  // namespace facadia::test
