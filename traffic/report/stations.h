#pragma once
// The third page: forwards by station, port and channel use, and how often
// several channels were busy at once.

#include "traffic/stats/traffic_stats.h"
#include "traffic/text/text_output.h"

namespace traffic {

// Users with forwarded messages, in the table's current order.
void write_forwards_by_station(TextOutput& out, const TrafficStats& stats);

// Connects and minutes for channels 1-4 of ports 0-7; ports without connects
// on those channels are left out.
void write_port_channel_usage(TextOutput& out, const TrafficStats& stats);

// Connects and minutes for levels 1-12.
void write_simultaneous_channels(TextOutput& out, const TrafficStats& stats);

}  // namespace traffic
