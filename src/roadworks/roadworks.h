#pragma once
// roadworks/: the pieces of a road being built, shared by the dumper that lays asphalt and
// the roller that presses it.
//   road_segment   a piece of road ("AsphaltRoad") under its level's road parent: it waits
//                  below the ground, is raised into place by the asphalt from the dumper
//                  (Raise) and pressed flat by the roller (Press); its local height alone
//                  says which of the three it is
//   GreenMarker    a green ground marker ("GreenParticles") along the laying line that pops
//                  and vanishes when a work vehicle's volume passes it (Pop)
//   DescreaseSand  a sand heap that sinks while the roller ("Roller") stands on it, while
//                  its flattened layer rises
//   DumperTruckController  the dumper's tipping bed, a Tool: the dump button in the drop
//                  volume, the bed and tailgate opening, the pour, the load shrinking as
//                  the road is laid, the bed closing when the mission completes
//   AsphaltDropper the volume behind the open tailgate that raises the segments and counts
//                  them as laid (OnAsphaltRoadObjAdded)
//   DumpTruckController  a strip stretched from its start to what a ray meets: the stream
//                  of asphalt from the tailgate down to the road
//   dumper_autopilot.cpp  the autopilot's "dump" and "lay_asphalt" actions
// Their templates are content/props/RoadSegment, GreenMarker and SandHeap
// (tools/content/roadworks.py, with the road parent's frame a level puts them under) and
// content/vehicles/parts/DumperBed with its housing-estate level (tools/content/dumper.py).

#include "roadworks/asphalt_dropper.h"
#include "roadworks/descrease_sand.h"
#include "roadworks/dump_truck_controller.h"
#include "roadworks/dumper_truck_controller.h"
#include "roadworks/green_marker.h"
#include "roadworks/road_segment.h"
