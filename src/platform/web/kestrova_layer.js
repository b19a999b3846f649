// The browser half of the web layer: the canvas the reader window draws on, the fonts it
// measures with, and the one wait of the program's loop. The page hands in the canvas and the
// embedded faces (Module.canvas, Module.caption, Module.faces); everything else stays here.

mergeInto(LibraryManager.library, {
  $KestrovaWindow: {
    events: [],     // key presses and close requests not yet taken by the program
    wake: null,     // ends the wait in progress, if any
    context: null,  // the canvas's 2D context while the window is open
    picture: [],    // what was drawn since the last fill, drawn again when the pixel ratio changes
    ratio: 1,       // the device's pixels to the window's pixel, as the store was sized
    ratioQuery: null,  // tells when that changes
    fonts: [],      // CSS font strings by the layer's font number
    measure: null,  // a 2D context for measuring, window or not

    queue: function(event) {
      KestrovaWindow.events.push(event);
      if (KestrovaWindow.wake) KestrovaWindow.wake();
    },

    onKey: function(event) {
      if (event.metaKey) return;  // the system's own shortcuts stay the system's
      event.preventDefault();
      var modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
                      (event.getModifierState('AltGraph') ? 8 : 0);
      KestrovaWindow.queue({key: event.key, code: event.code, modifiers: modifiers});
    },

    // The backing store at the device's pixels, the coordinates in the window's: crisp at any
    // zoom. Resizing the store clears it, so the picture is drawn again; then the layer waits
    // for the next change of the ratio (a zoom, another screen).
    fitToDevice: function() {
      var canvas = Module['canvas'];
      var ratio = window.devicePixelRatio || 1;
      KestrovaWindow.ratio = ratio;
      KestrovaWindow.watchRatio(ratio);
      canvas.width = Math.round(Module['windowWidth'] * ratio);
      canvas.height = Math.round(Module['windowHeight'] * ratio);
      var context = KestrovaWindow.context;
      context.setTransform(canvas.width / Module['windowWidth'], 0, 0,
                           canvas.height / Module['windowHeight'], 0, 0);
      KestrovaWindow.picture.forEach(function(step) { step(context); });
    },

    // A zoom resizes the page too; some browsers tell only that.
    watchRatio: function(ratio) {
      KestrovaWindow.unwatchRatio();
      KestrovaWindow.ratioQuery = matchMedia('(resolution: ' + ratio + 'dppx)');
      KestrovaWindow.ratioQuery.addEventListener('change', KestrovaWindow.onRatioChange);
      window.addEventListener('resize', KestrovaWindow.onRatioChange);
    },

    unwatchRatio: function() {
      if (KestrovaWindow.ratioQuery) {
        KestrovaWindow.ratioQuery.removeEventListener('change', KestrovaWindow.onRatioChange);
      }
      KestrovaWindow.ratioQuery = null;
      window.removeEventListener('resize', KestrovaWindow.onRatioChange);
    },

    onRatioChange: function() {
      if ((window.devicePixelRatio || 1) !== KestrovaWindow.ratio) KestrovaWindow.fitToDevice();
    },

    draw: function(step) {
      // The reader draws a few lines between fills; a picture that grows past any real one
      // keeps its first fill and the latest steps.
      if (KestrovaWindow.picture.length > 256) KestrovaWindow.picture.splice(1, 128);
      KestrovaWindow.picture.push(step);
      step(KestrovaWindow.context);
    },

    measuring: function() {
      if (!KestrovaWindow.measure) {
        KestrovaWindow.measure = document.createElement('canvas').getContext('2d');
      }
      return KestrovaWindow.measure;
    },

    face: function(family, weight, italic) {
      var best = null;
      (Module['faces'] || []).forEach(function(face) {
        if (face.family !== family) return;
        var distance = Math.abs(face.weight - weight) + (face.italic === !!italic ? 0 : 1000);
        if (!best || distance < best.distance) best = {face: face, distance: distance};
      });
      return best && best.face;
    },
  },

  kestrova_open_canvas__deps: ['$KestrovaWindow'],
  kestrova_open_canvas: function(width, height, caption, reason, capacity) {
    function refuse(why) {
      stringToUTF8(why, reason, capacity);
      return 0;
    }
    var canvas = Module['canvas'];
    if (!canvas) return refuse('the page has no canvas for the window');
    if (screen.width < width || screen.height < height) {
      return refuse('the screen (' + screen.width + ' x ' + screen.height +
                    ') is smaller than the window (' + width + ' x ' + height + ')');
    }
    var context = canvas.getContext('2d', {alpha: false});
    if (!context) return refuse('the browser gives no 2D drawing on the canvas');
    Module['windowWidth'] = width;
    Module['windowHeight'] = height;
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    KestrovaWindow.context = context;
    KestrovaWindow.picture = [];
    KestrovaWindow.events = [];
    KestrovaWindow.fitToDevice();
    document.addEventListener('keydown', KestrovaWindow.onKey);
    Module['requestClose'] = function() { KestrovaWindow.queue({close: true}); };
    if (Module['onWindowOpen']) Module['onWindowOpen'](UTF8ToString(caption));
    canvas.focus();
    return 1;
  },

  kestrova_close_canvas__deps: ['$KestrovaWindow'],
  kestrova_close_canvas: function() {
    if (!KestrovaWindow.context) return;
    document.removeEventListener('keydown', KestrovaWindow.onKey);
    KestrovaWindow.unwatchRatio();
    KestrovaWindow.context = null;
    KestrovaWindow.events = [];
    Module['requestClose'] = null;
    if (Module['onWindowClose']) Module['onWindowClose']();
  },

  kestrova_fill__deps: ['$KestrovaWindow'],
  kestrova_fill: function(red, green, blue) {
    var colour = 'rgb(' + red + ',' + green + ',' + blue + ')';
    KestrovaWindow.picture = [];
    KestrovaWindow.draw(function(context) {
      context.fillStyle = colour;
      context.fillRect(0, 0, Module['windowWidth'], Module['windowHeight']);
    });
  },

  // One glyph, its pen at (along, baseline) in the text's own direction from (x, y), turned by
  // `degrees` counter-clockwise; with a positive `underline`, the line under its advance too.
  kestrova_draw_glyph__deps: ['$KestrovaWindow'],
  kestrova_draw_glyph: function(font, character, x, y, degrees, along, baseline, advance, underline,
                                red, green, blue) {
    var css = KestrovaWindow.fonts[font];
    var glyph = String.fromCodePoint(character);
    var colour = 'rgb(' + red + ',' + green + ',' + blue + ')';
    KestrovaWindow.draw(function(context) {
      context.save();
      context.translate(x, y);
      context.rotate(-degrees * Math.PI / 180);
      context.font = css;
      context.textBaseline = 'alphabetic';
      context.textAlign = 'left';
      context.fillStyle = colour;
      context.fillText(glyph, along, baseline);
      if (underline > 0) context.fillRect(along, baseline + underline, advance, underline);
      context.restore();
    });
  },

  kestrova_glyph_advance__deps: ['$KestrovaWindow'],
  kestrova_glyph_advance: function(font, character) {
    var context = KestrovaWindow.measuring();
    context.font = KestrovaWindow.fonts[font];
    return Math.round(context.measureText(String.fromCodePoint(character)).width);
  },

  kestrova_has_family__deps: ['$KestrovaWindow'],
  kestrova_has_family: function(family) {
    var name = UTF8ToString(family);
    return (Module['faces'] || []).some(function(face) { return face.family === name; }) ? 1 : 0;
  },

  // The ascent, descent and em of the embedded face nearest to the weight and slant, in font
  // units, into extent[0..2]; 0 when the family is not embedded.
  kestrova_face_extent__deps: ['$KestrovaWindow'],
  kestrova_face_extent: function(family, weight, italic, extent) {
    var face = KestrovaWindow.face(UTF8ToString(family), weight, italic);
    if (!face) return 0;
    HEAP32[extent >> 2] = face.ascent;
    HEAP32[(extent >> 2) + 1] = face.descent;
    HEAP32[(extent >> 2) + 2] = face.unitsPerEm;
    return 1;
  },

  kestrova_open_font__deps: ['$KestrovaWindow'],
  kestrova_open_font: function(index, family, weight, italic, emPixels) {
    KestrovaWindow.fonts[index] = (italic ? 'italic ' : '') + weight + ' ' + emPixels + 'px "' +
                                  UTF8ToString(family) + '"';
  },

  kestrova_close_fonts__deps: ['$KestrovaWindow'],
  kestrova_close_fonts: function() {
    KestrovaWindow.fonts = [];
  },

  // Suspends the program until an event is queued or `milliseconds` have passed (never, when
  // negative): 1 when woken by an event, 0 by the time.
  kestrova_wait__deps: ['$KestrovaWindow', '$Asyncify'],
  kestrova_wait: function(milliseconds) {
    return Asyncify.handleSleep(function(wakeUp) {
      if (KestrovaWindow.events.length > 0) return wakeUp(1);
      var timer = milliseconds >= 0 ? setTimeout(function() { end(0); }, Math.ceil(milliseconds)) : null;
      function end(woken) {
        if (timer !== null) clearTimeout(timer);
        KestrovaWindow.wake = null;
        wakeUp(woken);
      }
      KestrovaWindow.wake = function() { end(1); };
    });
  },

  // The oldest event into the program's buffers: 1 for a key (its key and code names and its
  // modifiers), 2 for a close request, 0 when none waits.
  kestrova_take_event__deps: ['$KestrovaWindow'],
  kestrova_take_event: function(key, keyCapacity, code, codeCapacity, modifiers) {
    var event = KestrovaWindow.events.shift();
    if (!event) return 0;
    if (event.close) return 2;
    stringToUTF8(event.key, key, keyCapacity);
    stringToUTF8(event.code, code, codeCapacity);
    HEAP32[modifiers >> 2] = event.modifiers;
    return 1;
  },
});
