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
// Their templates are content/props/RoadSegment, GreenMarker and SandHeap
// (tools/content/roadworks.py, with the road parent's frame a level puts them under).

#include "roadworks/descrease_sand.h"
#include "roadworks/green_marker.h"
#include "roadworks/road_segment.h"
