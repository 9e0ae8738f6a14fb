/*
 * Runs a script of commands against the game, one line at a time: run reads a line, tokenize
 * splits it, and command hands the words to the method for the first word. Those methods report in
 * two ways. A mistake in the script or broken content goes through bad, whose false travels back
 * to run and ends the script; an unmet expectation or a missing object goes through fail, which is
 * counted while the script goes on. The runner steps game time only in frames, so a click or
 * pointer event is delivered at once, between two frames.
 */
#include "app/ScenarioRunner.h"

#include "engine/core/Registry.h"
#include "engine/core/Value.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <iostream>
#include <sstream>

namespace zelkar {

// Splits on blanks, and on \r so that a script with Windows line ends reads the same. Quotes keep
// blanks together and can give an empty word. A quote counts only at the start of a word: a"b
// stays one word with the quote in it, and "a"b gives a and b.
bool tokenize(const std::string& line, std::vector<std::string>& words, std::string& error) {
  words.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // Reached only between words, so a#b is one word while a #b is a followed by a comment.
    if (c == '#') break;
    std::string word;
    if (c == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          word += line[i++];
        } else if (d == '"') {
          closed = true;
          break;
        } else {
          word += d;
        }
      }
      if (!closed) {
        error = "a quoted text is not closed";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
    }
    words.push_back(std::move(word));
  }
  return true;
}

namespace {

// Accepts a text only when all of it is a finite number: 1.5 passes, 1.5x stops after three
// characters, and inf parses but is refused. out can be written even when the result is false.
bool parseNumber(const std::string& s, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

// For 1.5 stoll reads the 1 and stops, so the result is false although out is already 1; callers
// must look at the result first.
bool parseInt(const std::string& s, long long& out) {
  try {
    std::size_t used = 0;
    out = std::stoll(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}

}  // namespace

ScenarioRunner::ScenarioRunner(Services& services, int fps, std::ostream& out, std::ostream& err, RunnerHooks hooks)
    : services_(services), fps_(fps), out_(out), err_(err), hooks_(std::move(hooks)) {}

// Stops at the first line that returns false and still prints the counts. Status 2 outranks
// failures: two failed expectations followed by an unknown command give 2, not 1; without the bad
// line they give 1, and with no failures 0.
int ScenarioRunner::run(std::istream& script, const std::string& name) {
  script_ = name;
  std::string line;
  int n = 0;
  int status = 0;
  while (std::getline(script, line)) {
    ++n;
    if (!runLine(line, n)) {
      status = 2;
      break;
    }
  }
  out_ << passed_ << " passed, " << failed_ << " failed" << std::endl;
  if (status == 2) return 2;
  return failed_ > 0 ? 1 : 0;
}

bool ScenarioRunner::runLine(const std::string& line, int lineNumber) {
  line_ = lineNumber;
  std::vector<std::string> words;
  std::string error;
  if (!tokenize(line, words, error)) return bad(error);
  if (words.empty()) return true;
  return command(words);
}

void ScenarioRunner::fail(const std::string& what) {
  ++failed_;
  err_ << script_ << ":" << line_ << ": " << what << std::endl;
}

// Always false, so a command can end with return bad(...) and thereby stop the script. failed_ is
// left alone.
bool ScenarioRunner::bad(const std::string& what) {
  err_ << script_ << ":" << line_ << ": " << what << std::endl;
  return false;
}

bool ScenarioRunner::needArgs(const std::vector<std::string>& w, std::size_t min, std::size_t max,
                              const char* usage) {
  // w[0] is the command and is not counted; w is never empty here, so the subtraction does not
  // wrap.
  if (w.size() - 1 < min || w.size() - 1 > max) return bad(std::string("usage: ") + usage);
  return true;
}

// Each frame is given the same 1/fps seconds whatever the real time spent, 1/60 at fps 60. The
// hooks bracket the step and the input reset, so whatever times a frame through them covers both.
void ScenarioRunner::frames(long long n) {
  for (long long i = 0; i < n; ++i) {
    if (hooks_.frameBegin) hooks_.frameBegin();
    engine().frame(1.0 / fps_);
    // Headless, the input of a frame is what the script gave before it: clear the edges.
    services_.input.beginFrame();
    if (hooks_.frameEnd) hooks_.frameEnd();
  }
}

// For commands that may have set off a scene load indirectly, through a click, an operation or a
// frame. The caller may have reported a pass already; the false still ends the script.
bool ScenarioRunner::checkLoadError() {
  if (const auto& e = engine().lastLoadError()) return bad("bad content: " + e->describe());
  return true;
}

bool ScenarioRunner::command(const std::vector<std::string>& w) {
  const std::string& c = w[0];
  if (c == "wait" || c == "frames") return doWait(w);
  if (c == "click" || c == "press" || c == "release") return doButton(w);
  if (c == "type") return doType(w);
  if (c == "key") return doKey(w);
  if (c == "pointer") return doPointer(w);
  if (c == "click-for") return doClickFor(w);
  if (c == "call") return doCall(w);
  if (c == "load") return doLoad(w);
  if (c == "set") return doSet(w);
  if (c == "flush") {
    if (!needArgs(w, 0, 0, "flush")) return false;
    services_.storage->flush();
    return true;
  }
  if (c == "autopilot") return doAutopilot(w);
  if (c == "expect") return doExpect(w);
  if (c == "print") return doPrint(w);
  if (c == "dump") return needArgs(w, 0, 0, "dump") && doDump();
  if (c == "screenshot") return doScreenshot(w);
  return bad("unknown command '" + c + "'");
}

bool ScenarioRunner::doWait(const std::vector<std::string>& w) {
  if (!needArgs(w, 1, 1, w[0] == "wait" ? "wait SECONDS" : "frames N")) return false;
  long long n = 0;
  if (w[0] == "wait") {
    double s = 0;
    if (!parseNumber(w[1], s) || s < 0) return bad("wait needs a number of seconds, not '" + w[1] + "'");
    // Rounded to whole frames: at 60 fps, wait 1.5 is 90 frames and wait 0.005 is 0.3, so none.
    n = std::llround(s * fps_);
  } else if (!parseInt(w[1], n) || n < 0) {
    return bad("frames needs a whole number, not '" + w[1] + "'");
  }
  frames(n);
  return checkLoadError();
}

bool ScenarioRunner::doButton(const std::vector<std::string>& w) {
  if (!needArgs(w, 1, 1, "click|press|release PATH")) return false;
  engine::Object* o = engine().scene().find(w[1]);
  if (!o) return fail("no object at '" + w[1] + "'"), true;
  // Release comes before the active and enabled checks, so a pedal that was hidden or disabled
  // while held can still be let go.
  if (w[0] == "release") {
    auto* pedal = o->getComponent<engine::PedalButton>();
    if (!pedal) return fail("'" + w[1] + "' is not a pedal button"), true;
    pedal->onPointerUp({engine::PointerEvent::Phase::Up});
    return pass(), true;
  }
  if (!o->activeInHierarchy()) return fail("'" + w[1] + "' is not active"), true;
  if (w[0] == "press") {
    auto* pedal = o->getComponent<engine::PedalButton>();
    if (!pedal || !pedal->enabled()) return fail("'" + w[1] + "' is not a pedal button"), true;
    pedal->onPointerDown({engine::PointerEvent::Phase::Down});
    return pass(), true;
  }
  auto* button = o->getComponent<engine::Button>();
  if (!button || !button->enabled()) return fail("'" + w[1] + "' is not a button"), true;
  if (!button->interactable) return fail("button '" + w[1] + "' is not interactable"), true;
  // A shown cover over the button takes the press, as it would for a finger.
  if (auto* rect = o->getComponent<engine::RectTransform>()) {
    engine::Vec4 r = rect->screenRect(services_.ui->screenSize);
    // Tests the middle of the button: x 100 and width 40 give 120. A hit on a descendant, such as
    // its label, or on an ancestor does not count as a cover, nor does no hit at all.
    engine::Object* top = services_.ui->hit({r.x + r.z * 0.5f, r.y + r.w * 0.5f});
    if (top && !o->isAncestorOf(top) && !top->isAncestorOf(o))
      return fail("button '" + w[1] + "' is covered by '" + top->path() + "'"), true;
  }
  button->click();
  pass();
  return checkLoadError();
}

bool ScenarioRunner::doType(const std::vector<std::string>& w) {
  if (!needArgs(w, 2, 2, "type PATH \"TEXT\"")) return false;
  engine::Object* o = engine().scene().find(w[1]);
  auto* field = o ? o->getComponent<engine::InputField>() : nullptr;
  if (!field || !o->activeInHierarchy()) return fail("no active input field at '" + w[1] + "'"), true;
  // The text is set in one call, not typed key by key; an empty one has to be written as "" to
  // count as an argument.
  field->setText(w[2]);
  pass();
  return true;
}

bool ScenarioRunner::doKey(const std::vector<std::string>& w) {
  if (!needArgs(w, 1, 1, "key back")) return false;
  if (w[1] != "back") return bad("the only key is 'back'");
  // The back key is read by behaviours during a frame: it is down for exactly one frame.
  services_.input.setAction(engine::Action::Back, true);
  frames(1);
  services_.input.setAction(engine::Action::Back, false);
  // Letting go happens outside a frame, so the input is reset again to keep that change out of the
  // next frame.
  services_.input.beginFrame();
  return checkLoadError();
}

bool ScenarioRunner::doPointer(const std::vector<std::string>& w) {
  if (!needArgs(w, 3, 3, "pointer down|move|up X Y")) return false;
  engine::PointerEvent e;
  if (w[1] == "down") e.phase = engine::PointerEvent::Phase::Down;
  else if (w[1] == "move") e.phase = engine::PointerEvent::Phase::Move;
  else if (w[1] == "up") e.phase = engine::PointerEvent::Phase::Up;
  else return bad("pointer needs down, move or up");
  double x, y;
  if (!parseNumber(w[2], x) || !parseNumber(w[3], y)) return bad("pointer needs pixel coordinates");
  e.position = {static_cast<float>(x), static_cast<float>(y)};
  // Goes straight to the interface, past the queue in Input that HeadlessInput empties, so it is
  // delivered without a frame. Nothing is counted as passed.
  services_.ui->pointer(e);
  return checkLoadError();
}

bool ScenarioRunner::doClickFor(const std::vector<std::string>& w) {
  if (!needArgs(w, 1, 1, "click-for TYPE.OPERATION")) return false;
  // Splits at the first dot: A.B.C means type A and operation B.C.
  std::size_t dot = w[1].find('.');
  if (dot == std::string::npos) return bad("click-for needs TYPE.OPERATION");
  std::string type = w[1].substr(0, dot);
  engine::OpName op(w[1].substr(dot + 1));
  std::vector<engine::Button*> buttons;
  engine().scene().findObjectsOfType<engine::Button>(buttons);
  for (engine::Button* b : buttons)
    if (b->enabled() && b->interactable && b->bound(type, op)) {
      b->click();
      pass();
      // Returns right after the click, which may load another scene; the pointers gathered in
      // buttons are not touched again.
      return checkLoadError();
    }
  fail("no active button bound to " + w[1]);
  return true;
}

// Looks in the current scene, then in the persistent one, and takes the first component whose type
// is or derives from the named one. Inactive objects count too. On null, problem holds the reason.
engine::Component* ScenarioRunner::firstOfType(const std::string& type, std::string& problem) {
  const engine::TypeInfo* t = engine::Registry::instance().find(type);
  if (!t) {
    problem = "unknown type '" + type + "'";
    return nullptr;
  }
  engine::Component* found = nullptr;
  auto search = [&](engine::Scene& s) {
    s.forEachObject([&](engine::Object& o) {
      if (found || o.destroyed()) return;
      for (const auto& c : o.components())
        if (c->type() && c->type()->isA(t)) {
          found = c.get();
          return;
        }
    });
  };
  search(engine().scene());
  if (!found) search(engine().persistentScene());
  if (!found) problem = "no " + type + " in the scene";
  return found;
}

bool ScenarioRunner::doCall(const std::vector<std::string>& w) {
  if (!needArgs(w, 2, 3, "call TYPE OPERATION [ARG]")) return false;
  std::string problem;
  engine::Component* c = firstOfType(w[1], problem);
  if (!c) return fail(problem), true;
  const engine::OpInfo* op = c->type()->op(engine::OpName(w[2]));
  if (!op) return bad(w[1] + " has no operation '" + w[2] + "'");
  engine::Value arg;
  // w holds call, TYPE, OPERATION and the argument, so fewer than four words means none was given.
  // With no argument wanted, arg stays a default Value.
  if (op->arg != engine::ArgKind::None && w.size() < 4) return bad(w[2] + " needs an argument");
  if (w.size() == 4) {
    double num = 0;
    switch (op->arg) {
      case engine::ArgKind::None: return bad(w[2] + " takes no argument");
      case engine::ArgKind::Int:
      case engine::ArgKind::Float:
        if (!parseNumber(w[3], num)) return bad("'" + w[3] + "' is not a number");
        arg = engine::Value::number(num);
        break;
      case engine::ArgKind::String: arg = engine::Value::string(w[3]); break;
      case engine::ArgKind::Object: {
        engine::Object* o = engine().scene().find(w[3]);
        if (!o) return fail("no object at '" + w[3] + "'"), true;
        arg = engine::Value::object(o);
        break;
      }
    }
  }
  engine::Registry::call(*c, op->name, arg);
  pass();
  return checkLoadError();
}

bool ScenarioRunner::doLoad(const std::vector<std::string>& w) {
  if (!needArgs(w, 1, 1, "load SCENE")) return false;
  long long index = 0;
  // A whole number is a build index, everything else a name: 2 is index 2, 2b is looked up. The
  // runner steps no frame after the load.
  int i = parseInt(w[1], index) ? static_cast<int>(index) : engine().buildIndexOf(w[1]);
  if (i < 0 || i >= static_cast<int>(engine().buildList().size())) return bad("no scene '" + w[1] + "' in the build list");
  if (auto err = engine().loadSceneNow(i)) return bad("bad content: " + err->describe());
  return true;
}

bool ScenarioRunner::doSet(const std::vector<std::string>& w) {
  if (!needArgs(w, 3, 3, "set int|float|str KEY VALUE")) return false;
  engine::Storage& s = *services_.storage;
  if (w[1] == "int") {
    long long v;
    if (!parseInt(w[3], v)) return bad("'" + w[3] + "' is not a whole number");
    s.setInt(w[2], static_cast<int>(v));
  } else if (w[1] == "float") {
    double v;
    if (!parseNumber(w[3], v)) return bad("'" + w[3] + "' is not a number");
    s.setFloat(w[2], static_cast<float>(v));
  } else if (w[1] == "str") {
    s.setString(w[2], w[3]);
  } else {
    return bad("set needs int, float or str");
  }
  return true;
}

bool ScenarioRunner::prefValue(const std::string& kind, const std::string& key, std::string& shown) {
  engine::Storage& s = *services_.storage;
  if (kind == "int") shown = std::to_string(s.getInt(key));
  else if (kind == "float") shown = engine::Value::number(s.getFloat(key)).display();
  else if (kind == "str") shown = engine::quoted(s.getString(key));
  else return false;
  return true;
}

bool ScenarioRunner::doExpect(const std::vector<std::string>& w) {
  if (w.size() < 2) return bad("usage: expect int|float|str|active|text|field|scene ...");
  const std::string& k = w[1];
  engine::Storage& s = *services_.storage;
  if (k == "int" || k == "float" || k == "str") {
    if (!needArgs(w, 3, 3, "expect int|float|str KEY VALUE")) return false;
    bool ok = false;
    std::string actual;
    prefValue(k, w[2], actual);
    if (k == "int") {
      long long v;
      if (!parseInt(w[3], v)) return bad("'" + w[3] + "' is not a whole number");
      ok = s.getInt(w[2]) == v;
    } else if (k == "float") {
      double v;
      if (!parseNumber(w[3], v)) return bad("'" + w[3] + "' is not a number");
      // The tolerance absorbs the rounding of a stored float: 0.1 set through doSet becomes a
      // float, about 1.5e-9 off.
      ok = std::abs(s.getFloat(w[2]) - v) <= 1e-4;
    } else {
      ok = s.getString(w[2]) == w[3];
    }
    if (ok) pass();
    else fail(fmt::format("expected {} {} = {}, got {}", k, engine::quoted(w[2]),
                          k == "str" ? engine::quoted(w[3]) : w[3], actual));
    return true;
  }
  if (k == "active") {
    if (!needArgs(w, 3, 3, "expect active PATH true|false")) return false;
    if (w[3] != "true" && w[3] != "false") return bad("expect active needs true or false");
    engine::Object* o = engine().scene().find(w[2]);
    // A missing object counts as not active, so expect active PATH false passes for it too.
    bool actual = o && o->activeInHierarchy();
    if (actual == (w[3] == "true")) pass();
    else fail(fmt::format("expected '{}' active {}, got {}", w[2], w[3], o ? (actual ? "true" : "false") : "no such object"));
    return true;
  }
  if (k == "text") {
    if (!needArgs(w, 3, 3, "expect text PATH \"TEXT\"")) return false;
    engine::Object* o = engine().scene().find(w[2]);
    auto* t = o ? o->getComponent<engine::Text>() : nullptr;
    if (!t) return fail("no text at '" + w[2] + "'"), true;
    if (t->text == w[3]) pass();
    else fail(fmt::format("expected text of '{}' = {}, got {}", w[2], engine::quoted(w[3]), engine::quoted(t->text)));
    return true;
  }
  if (k == "field") {
    if (!needArgs(w, 4, 4, "expect field TYPE FIELD VALUE")) return false;
    const engine::TypeInfo* t = engine::Registry::instance().find(w[2]);
    if (!t) return bad("unknown type '" + w[2] + "'");
    const engine::FieldInfo* f = t->field(w[3]);
    if (!f) return bad(w[2] + " has no field '" + w[3] + "'");
    engine::Component* c = nullptr;
    // A class-wide field belongs to no single component, so its getter is called with null.
    if (!f->classWide) {
      std::string problem;
      c = firstOfType(w[2], problem);
      if (!c) return fail(problem), true;
    }
    engine::Value v = f->get(c);
    bool ok = false;
    double num = 0;
    switch (v.kind) {
      // Numbers are compared as double, so 3.0 matches an integer 3; a word that is no number is a
      // failed expectation here and does not stop the script.
      case engine::ValueKind::Int: ok = parseNumber(w[4], num) && num == static_cast<double>(v.i); break;
      case engine::ValueKind::Float: ok = parseNumber(w[4], num) && std::abs(num - v.f) <= 1e-4; break;
      // Words other than true and false fail: without the second half, yes would match a false
      // field.
      case engine::ValueKind::Bool: ok = (w[4] == "true") == v.b && (w[4] == "true" || w[4] == "false"); break;
      case engine::ValueKind::String: ok = w[4] == v.s; break;
      case engine::ValueKind::Object: ok = v.obj ? w[4] == v.obj->path() : w[4] == "null"; break;
      case engine::ValueKind::Null: ok = w[4] == "null"; break;
      default: ok = w[4] == v.display(); break;
    }
    if (ok) pass();
    else fail(fmt::format("expected {}.{} = {}, got {}", w[2], w[3], w[4], v.display()));
    return true;
  }
  if (k == "scene") {
    if (!needArgs(w, 2, 2, "expect scene NAME|INDEX")) return false;
    long long index;
    const engine::Scene& sc = engine().scene();
    // Digits compare the build index, so a scene whose name is a number cannot be expected by
    // name.
    bool ok = parseInt(w[2], index) ? sc.buildIndex() == index : sc.name() == w[2];
    if (ok) pass();
    else fail(fmt::format("expected scene {}, got {} ({})", w[2], sc.name(), sc.buildIndex()));
    return true;
  }
  return bad("unknown expectation '" + k + "'");
}

// Shows values without judging them: a missing text or component is printed as such and neither
// counts as failed nor stops the script. Unknown types and fields do stop it.
bool ScenarioRunner::doPrint(const std::vector<std::string>& w) {
  if (w.size() < 2) return bad("usage: print int|float|str KEY | print text PATH | print field TYPE FIELD");
  const std::string& k = w[1];
  if (k == "int" || k == "float" || k == "str") {
    if (!needArgs(w, 2, 2, "print int|float|str KEY")) return false;
    std::string shown;
    prefValue(k, w[2], shown);
    out_ << w[2] << " = " << shown << std::endl;
    return true;
  }
  if (k == "text") {
    if (!needArgs(w, 2, 2, "print text PATH")) return false;
    engine::Object* o = engine().scene().find(w[2]);
    auto* t = o ? o->getComponent<engine::Text>() : nullptr;
    out_ << w[2] << " = " << (t ? engine::quoted(t->text) : "(no text)") << std::endl;
    return true;
  }
  if (k == "field") {
    if (!needArgs(w, 3, 3, "print field TYPE FIELD")) return false;
    const engine::TypeInfo* t = engine::Registry::instance().find(w[2]);
    const engine::FieldInfo* f = t ? t->field(w[3]) : nullptr;
    if (!f) return bad("no field " + w[2] + "." + w[3]);
    engine::Component* c = nullptr;
    std::string problem;
    if (!f->classWide && !(c = firstOfType(w[2], problem))) {
      out_ << w[2] << "." << w[3] << " = (" << problem << ")" << std::endl;
      return true;
    }
    out_ << w[2] << "." << w[3] << " = " << f->get(c).display() << std::endl;
    return true;
  }
  return bad("unknown print '" + k + "'");
}

bool ScenarioRunner::doDump() {
  using nlohmann::json;
  json d;
  const engine::Scene& sc = engine().scene();
  d["scene"] = {{"name", sc.name()}, {"index", sc.buildIndex()}};
  d["time"] = engine().time().time;
  d["timeScale"] = engine().time().timeScale;
  // Created as an object so that an empty store prints {} and not null.
  json prefs = json::object();
  for (auto& [key, v] : services_.storage->all()) {
    if (v.kind == engine::ValueKind::Int) prefs[key] = v.i;
    else if (v.kind == engine::ValueKind::Float) prefs[key] = v.f;
    else prefs[key] = v.s;
  }
  d["prefs"] = prefs;
  json texts = json::object();
  // Keyed by path, so texts with the same path overwrite one another; the persistent scene comes
  // second and wins.
  auto collect = [&](engine::Scene& s) {
    s.forEachObject([&](engine::Object& o) {
      if (!o.activeInHierarchy()) return;
      if (auto* t = o.getComponent<engine::Text>(); t && t->enabled()) texts[o.path()] = t->text;
    });
  };
  collect(engine().scene());
  collect(engine().persistentScene());
  d["texts"] = texts;
  const engine::Device& dev = services_.device;
  d["device"] = {{"vibrations", dev.vibrations()},
                 {"urlsOpened", dev.urlsOpened()},
                 {"busyIndicator", dev.busyIndicatorShown()},
                 {"quitRequested", dev.quitRequested()}};
  json ads = json::object();
  for (auto& [name, f] : hooks_.dumpSections) {
    // With exceptions off, text that is not JSON gives a discarded value instead of throwing.
    json section = json::parse(f(), nullptr, false);
    // ads is kept apart so that the key is there as {} even when no hook supplies it.
    if (name == "ads") ads = section;
    else d[name] = section;
  }
  d["ads"] = ads;
  json oneShots = json::array();
  for (const auto& s : services_.audio.oneShots()) oneShots.push_back({{"clip", s.clip}, {"volume", s.volume}, {"source", s.source}});
  json playing = json::array();
  for (engine::AudioSource* src : services_.audio.playing) playing.push_back(src->object().path());
  d["audio"] = {{"oneShots", oneShots}, {"playing", playing}, {"paused", services_.audio.paused()}};
  out_ << d.dump() << std::endl;
  return true;
}

bool ScenarioRunner::doAutopilot(const std::vector<std::string>& w) {
  if (!needArgs(w, 1, 1, "autopilot on|off")) return false;
  if (w[1] != "on" && w[1] != "off") return bad("autopilot needs on or off");
  if (!hooks_.autopilot) return bad("autopilot is not available yet: no opponent driver is built");
  // Without the hook the command cannot work and the script stops; a hook that returns false is
  // one failed step.
  if (!hooks_.autopilot(w[1] == "on")) fail("no player boat to drive");
  return true;
}

bool ScenarioRunner::doScreenshot(const std::vector<std::string>& w) {
  if (!needArgs(w, 1, 1, "screenshot FILE")) return false;
  // runApp sets this hook only for a window, so a headless script stops here with status 2.
  if (!hooks_.screenshot) return bad("screenshot is not available yet: nothing can render here");
  std::string error;
  if (!hooks_.screenshot(w[1], error)) fail("screenshot failed: " + error);
  return true;
}

}  // namespace zelkar
