#pragma once

// A base station's decoded event record. The inbound event queues carry a
// default (all-zero) one in every element; the base station's own input
// pipeline adds the fields it decodes.
struct QuorixEventData
{
};
