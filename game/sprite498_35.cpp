#include "game/sprite498_35.h"

#include "runtime/ScriptError.h"

namespace game {

sprite498_35::sprite498_35() {
    addFrameScript({
        {0, [this] { frame1(); }},
        {39, [this] { frame40(); }},
        {44, [this] { frame45(); }},
        {46, [this] { frame47(); }},
        {49, [this] { frame50(); }},
        {50, [this] { frame51(); }},
        {59, [this] { frame60(); }},
        {70, [this] { frame71(); }},
        {82, [this] { frame83(); }},
        {87, [this] { frame88(); }},
        {89, [this] { frame90(); }},
        {92, [this] { frame93(); }},
        {93, [this] { frame94(); }},
    });
}

const rt::Members& sprite498_35::members() const {
    static const rt::Members table{
        rt::method<&sprite498_35::frame1>("frame1"),   rt::method<&sprite498_35::frame40>("frame40"),
        rt::method<&sprite498_35::frame45>("frame45"), rt::method<&sprite498_35::frame47>("frame47"),
        rt::method<&sprite498_35::frame50>("frame50"), rt::method<&sprite498_35::frame51>("frame51"),
        rt::method<&sprite498_35::frame60>("frame60"), rt::method<&sprite498_35::frame71>("frame71"),
        rt::method<&sprite498_35::frame83>("frame83"), rt::method<&sprite498_35::frame88>("frame88"),
        rt::method<&sprite498_35::frame90>("frame90"), rt::method<&sprite498_35::frame93>("frame93"),
        rt::method<&sprite498_35::frame94>("frame94"),
    };
    return table;
}

// A side dive keeps its final pose only when the kicker clip marked this kick as saved; otherwise
// the keeper is beaten and ends crouched like after a ball that went out.
void sprite498_35::checkDive() {
    rt::DisplayObjectContainer* holder = parent();
    if (!holder) throw rt::ScriptError("the goalkeeper has no parent to ask about the save");
    // A parent that is no clip has no such field: it reads as undefined, which is no save.
    auto* kicker = dynamic_cast<rt::MovieClip*>(holder);
    rt::Value saved = kicker ? kicker->get("haparado") : rt::Value::undefined();
    if (saved == 1) return;
    gotoAndStop("fuera2");
}

// Each animation ends on its own last frame instead of running into the next label.
void sprite498_35::frame1() { stop(); }
void sprite498_35::frame47() { stop(); }
void sprite498_35::frame51() { stop(); }
void sprite498_35::frame60() { stop(); }
void sprite498_35::frame71() { stop(); }
void sprite498_35::frame83() { stop(); }
void sprite498_35::frame90() { stop(); }
void sprite498_35::frame94() { stop(); }

// The sway repeats until the ball's flight sends the keeper into a dive.
void sprite498_35::frame40() { gotoAndPlay("movimiento"); }

void sprite498_35::frame45() { checkDive(); }
void sprite498_35::frame50() { checkDive(); }
void sprite498_35::frame88() { checkDive(); }
void sprite498_35::frame93() { checkDive(); }

}  // namespace game
