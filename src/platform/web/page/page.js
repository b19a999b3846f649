// The page around the two programs: the command line they are started with. A file that the
// reader opens runs in it; any other goes through kestrova-prep check and convert first, and
// the reader then opens the converted file. Either way kestrova-prep sheet prints its cue sheet.
'use strict';

const element = (id) => document.getElementById(id);

function bytesOf(base64) {
  const text = atob(base64.trim());
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  return bytes;
}

// The ascent, descent and em of a TrueType face, in font units, from its hhea and head tables:
// what the layer sizes the face to its cell with.
function faceExtent(bytes) {
  const data = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const tables = {};
  for (let i = 0, count = data.getUint16(4); i < count; ++i) {
    const entry = 12 + 16 * i;
    const tag = String.fromCharCode(...bytes.subarray(entry, entry + 4));
    tables[tag] = data.getUint32(entry + 8);
  }
  return {
    unitsPerEm: data.getUint16(tables.head + 18),
    ascent: data.getInt16(tables.hhea + 4),
    descent: -data.getInt16(tables.hhea + 6),
  };
}

const programs = {faces: [], reader: null, prep: null};

async function loadFaces() {
  for (const face of JSON.parse(element('faces').textContent)) {
    const bytes = bytesOf(face.data);
    const fontFace = new FontFace(face.family, bytes,
                                  {weight: String(face.weight), style: face.italic ? 'italic' : 'normal'});
    document.fonts.add(await fontFace.load());
    programs.faces.push({family: face.family, weight: face.weight, italic: face.italic,
                         ...faceExtent(bytes)});
  }
}

async function compilePrograms() {
  [programs.reader, programs.prep] = await Promise.all([
    WebAssembly.compile(bytesOf(element('reader-wasm').textContent)),
    WebAssembly.compile(bytesOf(element('prep-wasm').textContent)),
  ]);
}

// A fresh instance of a program for each run, as a process would be, with the file in its
// own folder.
async function startProgram(factory, compiled, settings, name, bytes) {
  const program = await factory({
    faces: programs.faces,
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance));
      return {};
    },
    ...settings,
  });
  program.FS.mkdir('/files');
  program.FS.writeFile('/files/' + name, bytes);
  program.FS.chdir('/files');
  return program;
}

// Runs the program's main with `words` after its name; the exit code, or a promise of it for a
// program that waits.
function callMain(program, words) {
  const argv = program._malloc(4 * (words.length + 1));
  words.forEach((word, i) => {
    const encoded = new TextEncoder().encode(word);
    const text = program._malloc(encoded.length + 1);
    program.HEAPU8.set(encoded, text);
    program.HEAPU8[text + encoded.length] = 0;
    program.HEAP32[(argv >> 2) + i] = text;
  });
  program.HEAP32[(argv >> 2) + words.length] = 0;
  try {
    return program.ccall('main', 'number', ['number', 'number'], [words.length, argv], {async: true});
  } catch (exit) {
    if (exit && typeof exit.status === 'number') return exit.status;
    throw exit;
  }
}

const run = {reader: null, closeClicked: false, lastKey: ''};

function showWindow(caption) {
  element('caption').textContent = caption;
  element('start').hidden = true;
  element('window').hidden = false;
}

function showStart(ending) {
  element('window').hidden = true;
  element('start').hidden = false;
  element('ending').textContent = ending;
}

// Runs the reader on the file, calling `onOpen` as its window opens; whether it opened, and how
// the run ended where that is not a plain close.
async function runReader(name, bytes, rate, onOpen) {
  const errors = [];
  let opened = false;
  run.closeClicked = false;
  run.lastKey = '';
  const reader = await startProgram(KestrovaReader, programs.reader, {
    canvas: element('canvas'),
    print: () => {},
    printErr: (line) => errors.push(line),
    onWindowOpen: (caption) => {
      opened = true;
      showWindow(caption);
      onOpen();
    },
  }, name, bytes);
  run.reader = reader;
  const words = ['kestrova', name];
  if (rate !== '') words.push(rate);
  const exitCode = await callMain(reader, words);
  run.reader = null;
  if (!opened && exitCode === 0) return false;
  let ending = '';
  if (exitCode !== 0) {
    ending = errors.join(' ') || 'The reader ended with exit code ' + exitCode + '.';
  } else if (!run.closeClicked && run.lastKey !== 'Escape') {
    ending = 'The reader ended by itself: the date changed while the clock ran.';
  }
  showStart(ending);
  return true;
}

async function runPrep(words, name, bytes) {
  const output = [];
  const errors = [];
  const prep = await startProgram(KestrovaPrep, programs.prep, {
    print: (line) => output.push(line),
    printErr: (line) => errors.push(line),
  }, name, bytes);
  const exitCode = await callMain(prep, ['kestrova-prep', ...words]);
  const written = prep.FS.readdir('/files').filter((file) => file !== '.' && file !== '..' && file !== name);
  const result = {exitCode, output, errors};
  if (written.length === 1) {
    result.name = written[0];
    result.bytes = prep.FS.readFile('/files/' + written[0]);
  }
  return result;
}

function listFindings(lines) {
  const list = element('findings');
  list.replaceChildren(...lines.map((line) => {
    const item = document.createElement('li');
    item.textContent = line;
    return item;
  }));
}

let savedUrl = null;

function offerSave(name, bytes) {
  const save = element('save');
  if (savedUrl) URL.revokeObjectURL(savedUrl);
  savedUrl = URL.createObjectURL(new Blob([bytes], {type: 'text/plain'}));
  save.textContent = 'Save ' + name;
  save.onclick = () => {
    const link = document.createElement('a');
    link.href = savedUrl;
    link.download = name;
    link.click();
  };
  save.hidden = false;
}

// convert's option for the rate field, where it holds one of the reader's rates.
const rateOptions = (rate) => /^([1-9]|[12][0-9]|30)$/.test(rate) ? ['--fps', rate] : [];

// convert's options for a file the reader opens as it is: its frames kept, at the rate the reader
// runs them at, the rate field's or the field's default.
function keptFrames(rate) {
  const shown = rate || element('rate').placeholder;
  return ['--fps', shown, '--from-fps', shown];
}

const sheet = {source: null, printing: false};

// The file the user opened, whose sheet the button prints with convert's `options`.
function offerSheet(name, bytes, options) {
  sheet.source = {name, bytes, options};
  element('print-sheet').textContent = 'Print the cue sheet of ' + name;
  element('sheet-ending').textContent = '';
  element('sheet').hidden = false;
}

// The sheet's page in a frame of its own, where nothing runs: the page's policy forbids
// scripts, and the frame's sandbox allows none, only its print.
function sheetFrame(page) {
  const old = element('sheet-frame');
  if (old) old.remove();
  const frame = document.createElement('iframe');
  frame.id = 'sheet-frame';
  frame.title = 'Cue sheet';
  frame.setAttribute('sandbox', 'allow-same-origin allow-modals');
  const loaded = new Promise((resolve) => {
    frame.addEventListener('load', () => resolve(frame), {once: true});
  });
  frame.srcdoc = page;
  document.body.append(frame);
  return loaded;
}

// kestrova-prep sheet on the file, as the reader shows it, then the browser's print of its page.
async function printSheet() {
  if (sheet.printing || !sheet.source) return;
  sheet.printing = true;
  const {name, bytes, options} = sheet.source;
  const ending = element('sheet-ending');
  ending.textContent = '';
  try {
    const made = await runPrep(['sheet', name, ...options], name, bytes);
    if (made.exitCode !== 0 || !made.bytes) {
      ending.textContent = made.errors.join(' ');
      return;
    }
    const frame = await sheetFrame(new TextDecoder().decode(made.bytes));
    frame.contentWindow.print();
  } catch (error) {
    ending.textContent = 'The page could not print the sheet: ' + error;
  } finally {
    sheet.printing = false;
  }
}

// check, then convert, then the reader on what convert wrote, at the rate it names.
async function prepare(name, bytes, rate) {
  const section = element('prep');
  section.hidden = false;
  element('save').hidden = true;
  const check = await runPrep(rate === '' ? ['check', name] : ['check', name, rate], name, bytes);
  listFindings([...check.output, ...check.errors]);
  const options = rateOptions(rate);
  const convert = await runPrep(['convert', name, ...options], name, bytes);
  element('report').textContent = convert.errors.concat(convert.output).join('\n');
  if (convert.exitCode !== 0 || !convert.bytes) {
    showStart('kestrova-prep convert could not write a file the reader opens; its report says why.');
    return;
  }
  offerSave(convert.name, convert.bytes);
  const named = /(\d+)\s*$/.exec(convert.errors[convert.errors.length - 1] || '');
  await runReader(convert.name, convert.bytes, named ? named[1] : '',
                  () => offerSheet(name, bytes, options));
}

let busy = false;

async function openFile(file) {
  if (busy || !file) return;
  busy = true;
  try {
    const bytes = new Uint8Array(await file.arrayBuffer());
    const rate = element('rate').value.trim();
    element('ending').textContent = '';
    element('prep').hidden = true;
    element('sheet').hidden = true;
    const opened = () => offerSheet(file.name, bytes, keptFrames(rate));
    if (!(await runReader(file.name, bytes, rate, opened))) await prepare(file.name, bytes, rate);
  } catch (error) {
    showStart('The page could not run the file: ' + error);
  } finally {
    busy = false;
  }
}

function wirePage() {
  const zone = element('drop-zone');
  const input = element('file-input');
  element('open-file').addEventListener('click', () => input.click());
  input.addEventListener('change', () => {
    openFile(input.files[0]);
    input.value = '';
  });
  zone.addEventListener('dragover', (event) => {
    event.preventDefault();
    zone.classList.add('over');
  });
  zone.addEventListener('dragleave', () => zone.classList.remove('over'));
  zone.addEventListener('drop', (event) => {
    event.preventDefault();
    zone.classList.remove('over');
    openFile(event.dataTransfer.files[0]);
  });
  // A file dropped anywhere else is not opened by the browser in place of the page.
  window.addEventListener('dragover', (event) => event.preventDefault());
  window.addEventListener('drop', (event) => event.preventDefault());
  element('print-sheet').addEventListener('click', printSheet);
  element('close-window').addEventListener('click', () => {
    run.closeClicked = true;
    if (run.reader && run.reader.requestClose) run.reader.requestClose();
  });
  document.addEventListener('keydown', (event) => { run.lastKey = event.key; }, true);
}

(async () => {
  wirePage();
  await Promise.all([loadFaces(), compilePrograms()]);
  document.body.dataset.ready = 'true';
})();
