"""Par times, the time star's limit: each level's time through with the autopilot (from Play
to the complete panel, as the game logs it: "Level N (Name) completed in T s") with a
player's margin. Played again after a level's route changes, and the time put here; the
levels written by hand (ParkingLot, TownDelivery, IndustrialYard, ParkingGarage) carry the
par_time of their row in their own files."""

import math

AUTOPILOT_SECONDS = {
    "SuburbLoop": 36.6,
    "ParkingLot": 35.8,
    "TownStreets": 61.9,
    "ForestTrail": 45.7,
    "TownDelivery": 74.5,
    "SupermarketCarPark": 46.8,
    "HarbourRoad": 42.3,
    "IndustrialYard": 32.1,
    "MarketStreet": 83.7,
    "HospitalRun": 55.3,
    "TownJunctionFire": 86.2,
    "DesertOutpost": 59.9,
    "Warehouse": 16.1,
    "LoadingDock": 21.0,
    "HousingEstate": 83.7,
    "DryPort": 71.0,
    "MountainPass": 57.8,
    "FuelStationFire": 38.2,
    "TaxiAcrossTown": 88.8,
    "DesertHighway": 49.7,
    "AirfieldApron": 54.2,
    "RailYard": 73.5,
    "MountainRoad": 132.9,
    "ParkingGarage": 38.3,
    "TankerToRefinery": 58.1,
    "DoubleDeckerRoute": 126.2,
    "ContainerToPort": 58.2,
}


def par_time(level):
    """A third more than the autopilot's time on `level` and ten seconds to find the way,
    rounded up to 5 s."""
    return 5 * math.ceil((1.3 * AUTOPILOT_SECONDS[level] + 10) / 5)
