/*
 * Lets tests see when callbacks run: each override hands its event to Note, and all probes share
 * one journal, so the order across objects shows too.
 */
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/engine/scene/Behaviour.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {

/// Writes each callback it gets to a journal, and runs `OnEvent` inside it.
class Probe : public FerroBehaviour {
    FERRO_OBJECT(Probe, FerroBehaviour);

public:
    static inline std::string Journal;
    static inline std::function<void(Probe&, std::string_view event)> OnEvent;

    // Empties the journal as it returns it, so that the next take starts afresh.
    static std::string TakeJournal() { return std::exchange(Journal, ""); }

    float speed = 1;
    std::vector<Handle<Transform>> targets;

private:
    void Note(std::string_view event);

    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnFrame() override { Note("frame"); }
    void OnLateFrame() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    // Private, yet SendMessage reaches it by name.
    void SetSpeed(float value) { speed = value; }
};

}  // namespace ferro
