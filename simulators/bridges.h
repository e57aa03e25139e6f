// The scene's bridges, drawn from the pieces of the bridge sheet along each span.
#pragma once

// Operations

// Draws every bridge: a full piece (or a narrower band of the plain span for a short bridge) at its centre
// and pairs of pieces outwards to both ends. Nothing without the bridge sheet.
void show_bridges();
