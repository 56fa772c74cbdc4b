#pragma once
// A component that writes each lifecycle callback it gets into a shared journal, as
// "<object>.<Callback>", so a test can assert the order things happened in.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <string>
#include <vector>

namespace facadia::test {

using Journal = std::vector<std::string>;

class Recorder : public engine::ComponentOf<Recorder> {
public:
    explicit Recorder(Journal* journal) : _journal(journal) {}

    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        if (logUpdates) Note("Update");
    }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationQuit() override { Note("Quit"); }
    void OnDestroy() override { Note("OnDestroy"); }

    int updates = 0;
    bool logUpdates = false;

private:
    void Note(const char* what) { _journal->push_back(gameObject().name + "." + what); }
    Journal* _journal;
};

}  // namespace facadia::test
