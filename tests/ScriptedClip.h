#pragma once

// A clip class for runtime tests whose scripts each test writes: the test sets `onConstruct`, which
// runs in the constructor like a class's generated frame-script registration.

#include <functional>
#include <string>
#include <vector>

#include "runtime/MovieClip.h"
#include "runtime/Ref.h"

namespace testing_support {

class ScriptedClip : public rt::MovieClip {
public:
    static inline std::function<void(ScriptedClip&)> onConstruct;
    static inline std::vector<std::string>* log = nullptr;

    ScriptedClip() {
        if (onConstruct) onConstruct(*this);
    }

    std::string_view typeName() const override { return "ScriptedClip"; }
    const rt::Members& members() const override {
        static const rt::Members table{
            rt::child<&ScriptedClip::kid>("kid"),
            rt::field<&ScriptedClip::counter>("counter"),
            rt::field<&ScriptedClip::number>("number"),
            rt::method<&ScriptedClip::ping>("ping"),
        };
        return table;
    }

    void note(const std::string& entry) {
        if (log) log->push_back(entry);
    }

    // Methods to bind as listeners and timers.
    void onEnter() { note("enterFrame@" + std::to_string(currentFrame())); }
    void onExit() { note("exitFrame"); }
    void onTimer() { note("timer@" + std::to_string(player()->now())); }
    void onOtherTimer() { note("other@" + std::to_string(player()->now())); }
    void onClick() { note("click"); }
    void onMouseDown() { note("mouseDown"); }
    rt::Value ping() { return counter = counter + 1; }

    rt::Ref<rt::MovieClip> kid;
    rt::Value counter = 0;
    double number = rt::Value().toNumber();
};

}  // namespace testing_support
