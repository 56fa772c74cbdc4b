/*
 * Drives the recording bridge the way a caller does: create a map object, look up a method id by
 * name and signature, then call through that id. One test pins how put replaces a value, the other
 * that refused calls come back null or false and record no event.
 */
#include "sdk/attribution/AttributionSettings.h"
#include "sdk/attribution/RecordingJavaBridge.h"

#include "engine/log/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace facadia::test {
namespace {

using attribution::JavaRef;
using attribution::RecordingJavaBridge;

TEST(RecordingJavaBridge, HashMapPutReplacesByKeyTextAndReturnsThePreviousValue) {
    TempDir dir;
    RecordingJavaBridge bridge(dir / "a.jsonl");
    JavaRef map = bridge.NewObject(attribution::kJavaHashMapClass, {});
    const auto put = bridge.GetMethodId(*map, "put", RecordingJavaBridge::kPutSignature);
    ASSERT_TRUE(put);
    // A null result means the key held nothing before; the second put below gets "1" back instead.
    EXPECT_EQ(bridge.CallObjectMethod(*map, put, {std::string("k"), std::string("1")}), nullptr);
    JavaRef previous = bridge.CallObjectMethod(*map, put, {std::string("k"), std::string("2")});
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(static_cast<attribution::JavaString&>(*previous).value, "1");
    EXPECT_EQ(static_cast<attribution::JavaHashMap&>(*map).Entries().size(), 1u);
}

TEST(RecordingJavaBridge, RefusesWhatTheAttributionSdkDoesNotOffer) {
    TempDir dir;
    RecordingJavaBridge bridge(dir / "a.jsonl");
    engine::LogCapture log;
    EXPECT_EQ(bridge.FindClass("java.lang.Thread"), nullptr);
    auto cls = bridge.FindClass(attribution::AttributionSettings::bridgeClassName);
    ASSERT_NE(cls, nullptr);
    JavaRef map = bridge.NewObject(attribution::kJavaHashMapClass, {});
    EXPECT_FALSE(bridge.CallStatic(*cls, "deleteEverything", {std::string("x")}));
    EXPECT_FALSE(bridge.CallStatic(*cls, "newEvent", {}));
    EXPECT_FALSE(bridge.CallStatic(*cls, "newEvent", {std::string("a"), std::string("not a map")}));
    EXPECT_FALSE(bridge.GetMethodId(*map, "put", "(I)V"));
    EXPECT_EQ(bridge.NewObject("java.io.File", {std::string("/etc/passwd")}), nullptr);
    EXPECT_TRUE(bridge.Events().empty());
    // One error for each of the six refusals: unknown class, unknown static method, newEvent
    // without arguments, newEvent with text for its map, wrong put signature, and a class that may
    // not be constructed.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 6);
    EXPECT_FALSE(std::filesystem::exists(dir / "a.jsonl"));
}

}  // namespace
}  // namespace facadia::test
