// Checks the data files shipped with the program: the HTML CV template (every placeholder on a
// line of its own, pure ASCII declaring windows-1252, CR LF lines, a memo's lines printed as lines,
// headings that text extraction reads as words, whole sections on any paper) and the 16 help and example
// pages (present, charset declared, every relative link resolving, sample texts that fit the
// fields they illustrate).
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

class TstData : public QObject {
  Q_OBJECT
 private slots:
  void templatePlaceholderOnOwnLine_data();
  void templatePlaceholderOnOwnLine();
  void templateFormat();
  void templateKeepsMemoLines_data();
  void templateKeepsMemoLines();
  void templateHeadingsExtractAsWords();
  void templatePrintsWholeSectionsOnAnyPaper();
  void helpPage_data();
  void helpPage();
  void samplesFitTheirFields_data();
  void samplesFitTheirFields();
};


namespace {

const QStringList kPlaceholders = {
    "-NAME-",     "-ADDRESS-",  "-PHONENUMBER-", "-OBJECTIVE-", "-PROFILE-",  "-DOB-",
    "-MARITAL-",  "-DRIVING-",  "-COMPUTER-",    "-DATE1-",     "-DEGREE-",   "-SUBJECTS-",
    "-DATE2-",    "-SCHOOL-",   "-ALEVELS-",     "-GCSES-",     "-DATE3-",    "-JOBNAME1-",
    "-JOB1-",     "-DATE4-",    "-JOBNAME2-",    "-JOB2-",      "-OTHER-",    "-POSITIONS-",
    "-INTERESTS-", "-REFERENCE1-", "-REFERENCE2-"};

const QStringList kHelpPages = {
    "Contents.htm",           "CV Examples.htm",        "example.htm",
    "CV Completion Help1.htm", "CV Completion Help2.htm", "CV Completion Help3.htm",
    "CV Completion Help4.htm", "CV Completion Help5.htm", "CV Completion Help6.htm",
    "CV Examples1.htm",       "CV Examples2.htm",       "CV Examples3.htm",
    "CV Examples4.htm",       "CV Examples5.htm",       "CV Examples6.htm"};

struct Field {
  const char *key;  // section / control name
  int maxLength;
};

// Section number (wizard order) -> fields with their MaxLength.
const QList<QList<Field>> kSections = {
    {{"Profile/Objective_memo", 190}, {"Profile/Profile_memo", 570}},
    {{"Personal/Name_edit", 40}, {"Personal/Phone_edit", 15}, {"Personal/DOB_day_edit", 2},
     {"Personal/DOB_month_edit", 2}, {"Personal/DOB_year_edit", 4}, {"Personal/Marital_edit", 8},
     {"Personal/Address_memo", 80}, {"Personal/Driving_edit", 15},
     {"Personal/Computer_memo", 190}},
    {{"Education/HighDate_edit", 7}, {"Education/Degree_edit", 13},
     {"Education/DegreeGrade_edit", 11}, {"Education/Subject_edit", 30},
     {"Education/Uni_edit", 30}, {"Education/Studied_memo", 200},
     {"Education/StandardDate_edit", 7}, {"Education/School_edit", 30},
     {"Education/Alevels_edit", 70}, {"Education/GCSE_edit", 2}, {"Education/Maths_edit", 4},
     {"Education/English_edit", 8}},
    {{"Experience/Date1_edit", 17}, {"Experience/Name1_edit", 30},
     {"Experience/JobTitle1_edit", 40}, {"Experience/Job1_memo", 400},
     {"Experience/Date2_edit", 17}, {"Experience/Name2_edit", 30},
     {"Experience/JobTitle2_edit", 40}, {"Experience/Job2_memo", 400},
     {"Experience/Other_memo", 380}},
    {{"Interests/Interests_memo", 190}, {"Interests/Positions_memo", 190}},
    {{"References/Name1_edit", 30}, {"References/Address1_memo", 100},
     {"References/Name2_edit", 30}, {"References/Address2_memo", 100}},
};

QString dataPath(const QString &rel) { return QStringLiteral(DATA_DIR "/") + rel; }

QByteArray readAll(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

int firstNonAscii(const QByteArray &bytes) {
  for (int i = 0; i < bytes.size(); ++i)
    if (static_cast<unsigned char>(bytes[i]) > 0x7F) return i;
  return -1;
}

bool declaresWindows1252(const QByteArray &bytes) {
  return QString::fromLatin1(bytes).contains(
      QRegularExpression(R"(<meta\s+charset="windows-1252">)",
                         QRegularExpression::CaseInsensitiveOption));
}

// The text a sample shows, as the field would hold it: <br> is a line break (two characters in
// a memo), entities are one character each. Returns -1 on markup the samples must not hold.
int fieldLength(QString html) {
  if (html.contains('\n') || html.contains('\r')) return -1;  // one source line per sample
  html.replace(QStringLiteral("<br>"), QStringLiteral("\r\n"));
  if (html.contains('<') || html.contains('>')) return -1;
  static const QRegularExpression entity("&(#[0-9]+|amp|lt|gt|quot);");
  static const QRegularExpression anyAmp("&");
  QString plain = html;
  plain.replace(entity, "x");
  if (plain.contains(anyAmp)) return -1;
  return plain.size();
}

struct Sample {
  QString key;
  QString html;
};

QList<Sample> samplesOf(const QString &page) {
  static const QRegularExpression re(
      R"re(<(span|div) class="sample[^"]*" data-field="([A-Za-z]+/[A-Za-z0-9_]+)">(.*?)</\1>)re");
  QList<Sample> out;
  const QString text = QString::fromLatin1(readAll(dataPath("Help/" + page)));
  for (auto it = re.globalMatch(text); it.hasNext();) {
    const auto m = it.next();
    out.append({m.captured(2), m.captured(3)});
  }
  return out;
}

}  // namespace

void TstData::templatePlaceholderOnOwnLine_data() {
  QTest::addColumn<QString>("placeholder");
  for (const QString &p : kPlaceholders) QTest::newRow(qPrintable(p)) << p;
}

void TstData::templatePlaceholderOnOwnLine() {
  QFETCH(QString, placeholder);
  const QByteArray bytes = readAll(dataPath("RSQTemplate.htm"));
  QVERIFY2(!bytes.isEmpty(), "RSQTemplate.htm missing or empty");
  const QStringList lines = QString::fromLatin1(bytes).split("\r\n");
  int exact = 0;
  for (const QString &line : lines) {
    if (line == placeholder) ++exact;
    // Any other line that mentions it would be copied unreplaced into the CV.
    else
      QVERIFY2(!line.contains(placeholder), qPrintable("placeholder not alone: [" + line + "]"));
  }
  QVERIFY2(exact >= 1, qPrintable(placeholder + " has no line of its own"));
}

void TstData::templateFormat() {
  const QByteArray bytes = readAll(dataPath("RSQTemplate.htm"));
  QVERIFY(!bytes.isEmpty());
  QCOMPARE(firstNonAscii(bytes), -1);
  QVERIFY(declaresWindows1252(bytes));
  QVERIFY(bytes.endsWith("\r\n"));
  QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
  QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
  // Every line of the placeholder form is one the program knows.
  static const QRegularExpression form("^-[A-Z0-9]+-$");
  for (const QString &line : QString::fromLatin1(bytes).split("\r\n"))
    if (form.match(line).hasMatch())
      QVERIFY2(kPlaceholders.contains(line), qPrintable("unknown placeholder " + line));
  // The template's one script (wrapped memo lines flowing together) is its own: the built CV
  // stays one file that loads nothing.
  QVERIFY(!QString::fromLatin1(bytes).contains(QRegularExpression(R"(<script[^>]*\bsrc\s*=)")));
  QVERIFY(QString::fromLatin1(bytes).contains(QRegularExpression(R"(@media\s+print)")));
}

void TstData::templateKeepsMemoLines_data() {
  QTest::addColumn<QString>("placeholder");
  for (const char *p : {"-ADDRESS-", "-OBJECTIVE-", "-PROFILE-", "-COMPUTER-", "-SUBJECTS-", "-JOB1-", "-JOB2-",
                        "-OTHER-", "-INTERESTS-", "-POSITIONS-", "-REFERENCE1-", "-REFERENCE2-"})
    QTest::newRow(p) << QString(p);
}

void TstData::templateKeepsMemoLines() {
  // A memo's lines replace its placeholder line, so the browser shows them as lines only inside
  // an element that keeps line breaks: a "lines" element, styled white-space: pre-line. A <pre>
  // drops the line break straight after its start tag; any other element must not start with one.
  QFETCH(QString, placeholder);
  const QString text = QString::fromLatin1(readAll(dataPath("RSQTemplate.htm")));
  static const QRegularExpression style(R"(\.lines\s*\{[^}]*white-space:\s*pre-line)");
  QVERIFY(text.contains(style));
  const QStringList lines = text.split("\r\n");
  for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
    if (lines[i] != placeholder) continue;
    static const QRegularExpression pre(R"(<pre class="lines[^"]*">$)");
    static const QRegularExpression other(R"(<(div|p) class="lines[^"]*">.+$)");
    const QString before = lines[i - 1];
    QVERIFY2(before.contains(pre) || before.contains(other), qPrintable(placeholder + " after: " + before));
    QVERIFY2(lines[i + 1].startsWith(before.contains(pre) ? "</pre>" : "</"), qPrintable(lines[i + 1]));
  }
}

void TstData::templateHeadingsExtractAsWords() {
  // Spaced or forced capitals come out of a PDF as "E D U C AT I O N", which applicant tracking
  // systems cannot read.
  const QString text = QString::fromLatin1(readAll(dataPath("RSQTemplate.htm")));
  QVERIFY(!text.contains("text-transform: uppercase"));
  static const QRegularExpression spacing(R"(letter-spacing:\s*([0-9.]+)em)");
  for (auto it = spacing.globalMatch(text); it.hasNext();) {
    const auto m = it.next();
    QVERIFY2(m.captured(1).toDouble() < 0.05, qPrintable(m.captured(0)));
  }
}

void TstData::templatePrintsWholeSectionsOnAnyPaper() {
  // The printer's paper is used, A4 or Letter; sections stay whole, and no forced break puts a
  // short section on a page of its own.
  const QString text = QString::fromLatin1(readAll(dataPath("RSQTemplate.htm")));
  static const QRegularExpression page(R"(@page\s*\{([^}]*)\})");
  const auto m = page.match(text);
  QVERIFY(m.hasMatch());
  QVERIFY2(!m.captured(1).contains("size"), qPrintable(m.captured(1)));
  QVERIFY(!text.contains("break-before: page"));
  QVERIFY(!text.contains("page-break-before: always"));
  static const QRegularExpression whole(R"(section\.part[^{]*\{\s*break-inside:\s*avoid)");
  QVERIFY(text.contains(whole));
}

void TstData::helpPage_data() {
  QTest::addColumn<QString>("page");
  for (const QString &p : kHelpPages) QTest::newRow(qPrintable(p)) << p;
}

void TstData::helpPage() {
  QFETCH(QString, page);
  const QByteArray bytes = readAll(dataPath("Help/" + page));
  QVERIFY2(!bytes.isEmpty(), qPrintable(page + " missing or empty"));
  QCOMPARE(firstNonAscii(bytes), -1);
  QVERIFY(declaresWindows1252(bytes));
  QVERIFY(bytes.startsWith("<!DOCTYPE html>"));

  static const QRegularExpression linkRe(R"re((?:href|src)="([^"]*)")re");
  const QDir help(dataPath("Help"));
  QSet<QString> targets;
  for (auto it = linkRe.globalMatch(QString::fromLatin1(bytes)); it.hasNext();) {
    QString target = it.next().captured(1);
    QVERIFY2(!target.contains(' '), qPrintable("unencoded blank in " + target));
    QVERIFY2(!target.contains(':'), qPrintable("not a relative link: " + target));
    target = target.section('#', 0, 0);
    if (target.isEmpty()) continue;  // same-page anchor
    target.replace("%20", " ");
    QVERIFY2(help.exists(target), qPrintable(page + " links to missing " + target));
    targets.insert(target);
  }
  if (page != "Contents.htm") QVERIFY2(targets.contains("Contents.htm"), "no link to Contents");
  if (page == "Contents.htm")  // the contents reach every other page
    for (const QString &p : kHelpPages)
      if (p != page) QVERIFY2(targets.contains(p), qPrintable("Contents lacks " + p));
}

void TstData::samplesFitTheirFields_data() {
  QTest::addColumn<QString>("page");
  QTest::addColumn<int>("section");  // 1..6, or 0 for the complete example
  QTest::addColumn<int>("minPerField");
  QTest::addColumn<int>("maxPerField");
  for (int s = 1; s <= 6; ++s)
    QTest::newRow(qPrintable(QString("examples %1").arg(s)))
        << QString("CV Examples%1.htm").arg(s) << s << 2 << 3;
  QTest::newRow("complete example") << QString("example.htm") << 0 << 1 << 1;
}

void TstData::samplesFitTheirFields() {
  QFETCH(QString, page);
  QFETCH(int, section);
  QFETCH(int, minPerField);
  QFETCH(int, maxPerField);

  QHash<QString, int> maxLength;
  for (int s = 1; s <= 6; ++s)
    if (section == 0 || section == s)
      for (const Field &f : kSections[s - 1]) maxLength.insert(f.key, f.maxLength);

  QHash<QString, int> count;
  for (const Sample &sample : samplesOf(page)) {
    QVERIFY2(maxLength.contains(sample.key), qPrintable("unexpected field " + sample.key));
    const int length = fieldLength(sample.html);
    QVERIFY2(length > 0, qPrintable("bad sample markup: " + sample.html));
    QVERIFY2(length <= maxLength.value(sample.key),
             qPrintable(QString("%1: %2 characters > %3: %4")
                            .arg(sample.key)
                            .arg(length)
                            .arg(maxLength.value(sample.key))
                            .arg(sample.html)));
    ++count[sample.key];
  }
  for (auto it = maxLength.cbegin(); it != maxLength.cend(); ++it) {
    const int n = count.value(it.key());
    QVERIFY2(n >= minPerField && n <= maxPerField,
             qPrintable(QString("%1 has %2 samples").arg(it.key()).arg(n)));
  }
}

QTEST_GUILESS_MAIN(TstData)
#include "tst_data.moc"
