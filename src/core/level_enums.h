/*
 * Defines the enums a level template chooses from and, for each, a specialisation of rc::EnumNames
 * that pairs every value with its text. The enums come first because the tables refer to them. A
 * new value needs a line in both places, since the compiler does not compare the two.
 */
#pragma once
// The level template's choices: which vehicle the level starts with, whether
// it starts in reverse, whether its menu camera looks at the vehicle, and the
// build's test-level switch.

#include <utility>

#include "platform/scene/field_codec.h"

namespace roadcrew {

// The values count up from Car = 0 to MobileCrane = 20. LevelControl logs a failed spawn with this
// number, so "kind 9" means DoubleDecker. A value inserted in the middle shifts the number of each
// one after it, so a new kind disturbs least at the end. TruckContainer (4) and ContainerTruck
// (10) are two separate kinds.
enum class LevelStartingVehicle {
  Car = 0,
  Ambulance,
  PoliceCar,
  Truck,
  TruckContainer,
  Taxi,
  TukTuk,
  Jeep,
  HiluxSuv,
  DoubleDecker,
  ContainerTruck,
  CarTrailerTruck,
  DumpTruck,
  OilTanker,
  Bulldozer,
  RoadRoller,
  TowTruck,
  FireTruck,
  Plane,
  ForkLifter,
  MobileCrane
};
enum class TestLevel { No = 0, Yes = 1 };
enum class StartInReverse { No = 0, Yes = 1 };
// Here Yes is 0, the reverse of the two enums above, so a zero means "look at the vehicle". Code
// should compare with the named values and not treat the number as a boolean.
enum class GiveLookAtTarget { Yes = 0, No = 1 };

}  // namespace roadcrew

// The specialisations stand outside namespace roadcrew because a template of namespace rc can't be
// specialised from inside an unrelated namespace.
template <>
struct rc::EnumNames<roadcrew::LevelStartingVehicle> {
  using V = roadcrew::LevelStartingVehicle;
  // The array takes its length from the list, so a forgotten kind still compiles and is simply
  // absent from the table.
  static constexpr std::pair<const char*, V> values[] = {{"Car", V::Car},
                                                         {"Ambulance", V::Ambulance},
                                                         {"PoliceCar", V::PoliceCar},
                                                         {"Truck", V::Truck},
                                                         {"TruckContainer", V::TruckContainer},
                                                         {"Taxi", V::Taxi},
                                                         {"TukTuk", V::TukTuk},
                                                         {"Jeep", V::Jeep},
                                                         {"HiluxSuv", V::HiluxSuv},
                                                         {"DoubleDecker", V::DoubleDecker},
                                                         {"ContainerTruck", V::ContainerTruck},
                                                         {"CarTrailerTruck", V::CarTrailerTruck},
                                                         {"DumpTruck", V::DumpTruck},
                                                         {"OilTanker", V::OilTanker},
                                                         {"Bulldozer", V::Bulldozer},
                                                         {"RoadRoller", V::RoadRoller},
                                                         {"TowTruck", V::TowTruck},
                                                         {"FireTruck", V::FireTruck},
                                                         {"Plane", V::Plane},
                                                         {"ForkLifter", V::ForkLifter},
                                                         {"MobileCrane", V::MobileCrane}};
};

template <>
struct rc::EnumNames<roadcrew::TestLevel> {
  static constexpr std::pair<const char*, roadcrew::TestLevel> values[] = {
      {"No", roadcrew::TestLevel::No}, {"Yes", roadcrew::TestLevel::Yes}};
};

template <>
struct rc::EnumNames<roadcrew::StartInReverse> {
  static constexpr std::pair<const char*, roadcrew::StartInReverse> values[] = {
      {"No", roadcrew::StartInReverse::No}, {"Yes", roadcrew::StartInReverse::Yes}};
};

template <>
struct rc::EnumNames<roadcrew::GiveLookAtTarget> {
  // Each text is tied to its own value, so "Yes" gives 0 here while it gives 1 in the tables
  // above.
  static constexpr std::pair<const char*, roadcrew::GiveLookAtTarget> values[] = {
      {"Yes", roadcrew::GiveLookAtTarget::Yes}, {"No", roadcrew::GiveLookAtTarget::No}};
};
