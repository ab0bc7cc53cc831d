// Naming things from the console: object forms, field chains, object properties and engine values.
//
//   /A/B/C      the object C under B under the root A (inactive ones included); /A/B[2] the third B;
//               #i as a step is the child with index i
//   @Tag        the first active object with the tag (hierarchy order)
//   ~Type       the first active, enabled component of the type (its object when used as an object)
//   any form goes on with steps (/Name, /#i), components (:Type, :Type[1]) and members (.field, .3,
//   .count, .name ...); a member of a component is its field, else `enabled`, else a property of its
//   object; a reference in the chain is followed to its target; .x/.y/.z/.w (.r/.g/.b/.a) pick a
//   component of a vector or colour
//   time.timeScale, scene.name ...   engine values (engine_values.h); platform.<what> the recorded
//               platform services (platform.help lists them)
//
// Names may contain dots: a step takes the longest name that exists before the next '/' or ':'.
//
// The grammar is path_grammar.cpp; reading and writing each kind of place, place_access.cpp; text to
// values, value_parse.cpp.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/console/engine_values.h"
#include "app/console/value_format.h"

namespace tw {
class Component;
class GameObject;
class World;
}  // namespace tw

namespace app::console {

enum class Property {
    Name,
    Tag,
    Active,
    ActiveInHierarchy,
    ChildCount,
    Parent,
    Position,
    LocalPosition,
    Rotation,
    LocalRotation,
    EulerAngles,
    LocalEulerAngles,
    LocalScale,
    Enabled,
};

// What an expression names. Pointers are valid until the next frame runs.
struct Place {
    enum class Kind { Object, Component, Field, Property, Engine, Platform, Count, VectorPart };
    Kind kind = Kind::Object;
    tw::GameObject* object = nullptr;    // Object; the owner for Component and Property
    tw::Component* component = nullptr;  // Component; Property::Enabled
    void* address = nullptr;             // Field: the field; Count: the list
    const tw::TypeDesc* type = nullptr;  // Field: its description; Count: the list's
    Property property = Property::Name;
    const EngineValue* engine = nullptr;
    std::string platformName;      // Platform: the Query name
    std::shared_ptr<Place> whole;  // VectorPart: the vector it is a component of
    int part = 0;                  // VectorPart: 0..3
};

class Resolver {
public:
    // `world` must outlive the resolver.
    explicit Resolver(tw::World& world) : world_(world) {}

    // Resolves a whole expression; false with a one-line reason.
    bool Resolve(std::string_view expr, Place& out, std::string& error) const;
    // An object form (an object, a component, or a chain ending in a non-empty reference); `component`
    // is null when the form names an object.
    bool ResolveObject(std::string_view expr, tw::GameObject*& object, tw::Component*& component,
                       std::string& error) const;

    // Reads the current value.
    bool Read(const Place& place, Reading& out, std::string& error) const;
    // Writes `text` (a value in console form) to a field, a property or an engine value.
    bool Write(const Place& place, std::string_view text, bool quoted, std::string& error) const;
    // Converts console text to a value of this description (numbers, true/false, member names,
    // vectors, `null`, object forms for references).
    bool Parse(const tw::TypeDesc& type, std::string_view text, bool quoted, tw::Value& out,
               std::string& error) const;

    // The description a place's values have (nullptr for objects and components).
    static const tw::TypeDesc* TypeOfPlace(const Place& place);
    // Turns a place into an object or component: objects and components as they are, references
    // followed; false (with a reason) for anything else or an empty reference.
    static bool ObjectLike(const Place& place, tw::GameObject*& object, tw::Component*& component,
                           std::string& error);

    tw::World& world() const { return world_; }

private:
    bool WriteValue(const Place& place, const tw::Value& v, std::string& error) const;

    tw::World& world_;
};

}  // namespace app::console
