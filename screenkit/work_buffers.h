// The start-up screen's hidden picture buffers that loading, mask scaling and the globe borrow.
#pragma once

class picbuf;

// Services of their own rather than controls on the hidden start-up screen twkstart1: each is made on first
// use and kept for the whole run. None keeps a picture beyond the routine that borrows it.
picbuf& Picbuf_texture();    ///< every picture loaded into a bitmap handle
picbuf& Picbuf_temp();       ///< masks scaled to their sprite's size
picbuf& Picbuf_3derdetemp(); ///< the globe's picture on its way into the target
