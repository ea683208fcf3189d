// Reads a run's ADIF output back with an independent reader, the npm package adif-parser-ts,
// and holds it to the log as that reader reads it: the output parses, holds the number of
// records the run wrote, each with a CALL, each record's CALL and QSO_DATE as in one of the
// log's records, and the log's header text.
//
//   node adif_read_back.js READER_DIR LOG OUTPUT RECORDS
//
// Exits 0 when the output holds, 1 with the reason when it does not, and 2 with a note when
// the reader refuses the log (it takes no `<` in the text between fields, which ADIF allows and
// the output keeps), so that the output cannot be compared with it.
const fs = require("fs");
const path = require("path");

const [readerDir, logPath, outputPath, records] = process.argv.slice(2);
const { AdifParser } = require(path.join(readerDir, "node_modules", "adif-parser-ts"));

function fail(reason) {
    console.log(reason);
    process.exit(1);
}

// The reader drops a last record without <EOR>, which the program reads as a record: one is
// added to the log's end. It gives no list of records for a text that holds none.
function parse(text) {
    try {
        const parsed = AdifParser.parseAdi(text);
        return { ...parsed, records: parsed.records || [] };
    } catch (error) {
        return { error: error.message };
    }
}
const log = parse(fs.readFileSync(logPath, "latin1") + "<EOR>");
const output = parse(fs.readFileSync(outputPath, "latin1"));

const logRefused = () => "the reader refuses the log: " + log.error.split("\n")[0];
if (output.error !== undefined) {
    if (log.error !== undefined) {
        console.log(logRefused() + ", and the output too");
        process.exit(2);
    }
    fail("the output does not parse: " + output.error);
}
if (output.records.length !== Number(records)) {
    fail(`the output holds ${output.records.length} records, the run wrote ${records}`);
}
for (const record of output.records) {
    if (record.call === undefined) {
        fail("a record of the output has no CALL: " + JSON.stringify(record));
    }
}
// An output without the log's records that the reader refuses (a job that wrote none of them)
// may still parse: it is held to what needs no log.
if (log.error !== undefined) {
    console.log(logRefused() + "; the output is not compared with it");
    process.exit(2);
}
const key = (record) => JSON.stringify([record.call, record.qso_date]);
// A header of text without <EOH> takes the log's first record into it for this reader.
const logRecords = log.records.concat(
    log.header !== undefined && log.header.call !== undefined ? [log.header] : []);
const left = new Map();
for (const record of logRecords) {
    left.set(key(record), (left.get(key(record)) || 0) + 1);
}
for (const record of output.records) {
    if (!left.get(key(record))) {
        fail("a record of the output is none of the log's: " + JSON.stringify(record));
    }
    left.set(key(record), left.get(key(record)) - 1);
}
const headerText = (parsed) =>
    parsed.header === undefined ? "" : (parsed.header.text || "").replace(/\r\n?/g, "\n").trim();
if (headerText(output) !== headerText(log)) {
    fail(`the header text is ${JSON.stringify(headerText(output))}, the log's ` +
         JSON.stringify(headerText(log)));
}
