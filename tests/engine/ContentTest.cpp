/*
 * Feeds small JSON documents to the loader and checks the object trees, errors and reflected
 * values that come out. Templates and whole scenes are written as files before the engine starts
 * and are then loaded by name or index; the inline documents go through CoreWorld::build, which
 * needs a started engine. The component types must be registered before a document names them,
 * since an unknown type is a load error.
 */
#include "CoreFixture.h"

using namespace coretest;

TEST(Content, TemplatesInstantiateAsClonesWithInnerReferences) {
  registerProbeTypes();
  CoreWorld w;
  // The path in "other" starts below the template's own root, so each clone refers to its own
  // Flame and not to an object elsewhere in the scene.
  w.write("templates/PlayerVehicles/Speeder.json", R"({"name": "Speeder", "tag": "Player",
      "components": [{"type": "Probe", "label": "boat", "other": "Hull/Flame"}],
      "children": [{"name": "Hull", "children": [{"name": "Flame", "tag": "nos", "active": false}]}]})");
  engine::Engine& e = w.start();
  auto t = e.assets().templ("PlayerVehicles/Speeder");
  ASSERT_TRUE(t);
  engine::Object* boat = e.scene().instantiate(*t, {1, 2, 3}, engine::math::euler(0, 90, 0));
  ASSERT_TRUE(boat);
  EXPECT_EQ(boat->name(), "Speeder(Clone)");
  EXPECT_EQ(boat->transform().position(), engine::Vec3(1, 2, 3));
  auto* probe = boat->getComponent<Probe>();
  ASSERT_TRUE(probe->other);
  EXPECT_EQ(probe->other->path(), "Speeder(Clone)/Hull/Flame");
  EXPECT_FALSE(probe->other->activeInHierarchy());
  EXPECT_EQ(e.scene().findWithTag("Player"), boat);
  EXPECT_EQ(e.scene().findWithTag("nos"), nullptr);  // tag searches skip inactive objects
  EXPECT_EQ(e.assets().templ("PlayerVehicles/Missing"), nullptr);
}

// One object of scene A is marked to persist and one is not; after the switch to B only the marked
// one may remain.
TEST(Content, PersistentObjectsSurviveSceneLoads) {
  registerProbeTypes();
  CoreWorld w;
  w.write("build.json", R"({"scenes": ["A", "B"]})");
  w.write("scenes/A.json", R"({"objects": [{"name": "Facade", "components": [{"type": "Probe"}]}, {"name": "Local"}]})");
  w.write("scenes/B.json", R"({"objects": [{"name": "Other"}]})");
  engine::Engine& e = w.start();
  // The load returns an optional error, so false here means success.
  ASSERT_FALSE(e.loadSceneNow(0));
  // Handles are used because they turn false once their object is destroyed; a raw pointer to
  // Local would dangle after the switch.
  engine::Handle<engine::Object> facade(e.scene().find("Facade"));
  engine::Handle<engine::Object> local(e.scene().find("Local"));
  e.dontDestroyOnLoad(*facade);
  // Unlike loadSceneNow, this only requests the load; the frame that follows carries it out.
  e.loadScene("B");
  w.frames(1);
  EXPECT_EQ(e.scene().name(), "B");
  EXPECT_TRUE(facade);
  EXPECT_FALSE(local);
  EXPECT_EQ(e.scene().find("Facade"), facade.get());  // searches include persistent objects
  EXPECT_EQ(e.scene().findObjectOfType<Probe>(), facade->getComponent<Probe>());
}

// An error carries a JSON pointer to the exact value at fault, however deep it is nested. For a
// missing required key, the pointer names the place where the key would be, as with
// "/objects/0/name".
TEST(Content, BadContentNamesTheFileAndPointer) {
  registerProbeTypes();
  struct Case {
    const char* doc;
    const char* pointer;
    const char* words;
  } cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", "/objects/0/components/0/type",
       "unknown component type"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "colour": 1}]}]})",
       "/objects/0/components/0/colour", "no field"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "counter": "three"}]}]})",
       "/objects/0/components/0/counter", "whole number"},
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "other": "A/Gone"}]}]}]})",
       "/objects/0/children/0/components/0/other", "no object at path"},
      {R"({"objects": [{"name": "A", "layer": "Lava"}]})", "/objects/0/layer", "layer"},
      {R"({"objects": [{"components": []}]})", "/objects/0/name", "name"},
  };
  for (const Case& c : cases) {
    // A fresh world for each case means that an empty root list proves this load left nothing,
    // whatever the other cases did.
    CoreWorld w;
    engine::Engine& e = w.start();
    auto err = w.build(c.doc);
    ASSERT_TRUE(err.has_value()) << c.doc;
    EXPECT_EQ(err->file, "inline.json");
    EXPECT_EQ(err->pointer, c.pointer) << c.doc;
    EXPECT_NE(err->message.find(c.words), std::string::npos) << err->message;
    EXPECT_TRUE(e.scene().roots().empty()) << "a failed load leaves nothing behind";
  }
}

// Display text is the JSON form of a value: strings are quoted with inner quotes escaped, and an
// object reference appears as its quoted path.
TEST(Content, FieldsReadBackThroughTheRegistry) {
  registerProbeTypes();
  CoreWorld w;
  engine::Engine& e = w.start();
  ASSERT_FALSE(w.build(R"({"objects": [{"name": "A", "layer": "Water", "components": [{"type": "Probe",
      "label": "say \"hi\"", "counter": 4, "other": "A"}]}]})"));
  engine::Object* a = e.scene().find("A");
  EXPECT_EQ(a->layer(), 10);
  auto* p = a->getComponent<Probe>();
  const engine::TypeInfo* t = engine::Registry::typeOf<Probe>();
  EXPECT_EQ(t->field("counter")->get(p).display(), "4");
  EXPECT_EQ(t->field("label")->get(p).display(), "\"say \\\"hi\\\"\"");
  EXPECT_EQ(t->field("other")->get(p).display(), "\"A\"");
  Probe::shared = 3;
  // A class field belongs to no instance, so it is read with a null object.
  EXPECT_EQ(t->field("shared")->get(nullptr).display(), "3");
  EXPECT_TRUE(engine::Registry::call(*p, engine::OpName("Add"), engine::Value::integer(5)));
  // The document set counter to 4 and the call by name added 5.
  EXPECT_EQ(p->counter, 9);
  EXPECT_FALSE(engine::Registry::call(*p, engine::OpName("NoSuchOp")));
}
