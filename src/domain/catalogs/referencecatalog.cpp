/*
 * Describes four reference lists as Members (table, select, key, typed fields, grid columns,
 * report) and runs one edit cycle over any of them through Editor and its DataSet. Editor opens
 * the member's select, appends or edits, then post turns one text per field into column values and
 * posts, re-reading the list after each save or removal. Messages from Editor's own checks are
 * kept in m_error, which lastError prefers over the DataSet's, and each operation except cancel
 * clears it first. refreshTick is the periodic re-read, which leaves a row in editing alone.
 */
#include "domain/catalogs/referencecatalog.h"

#include "foundation/formats.h"

namespace ReferenceCatalog {

namespace {
// A null value shows as empty; any other value gets exactly two decimals through the "0.00;-0.00"
// pattern, so 1500 and 1499.999 both show with two places.
QString money(const QVariant &v) {
    return v.isNull() ? QString()
                      : Formats::formatFloat(v.toDouble(), QStringLiteral("0.00;-0.00"));
}
} // namespace

Member atendentes() {
    Member m;
    m.windowName = QStringLiteral("FormFunc");
    m.caption = QStringLiteral("Cadastro de Atendentes");
    m.table = QStringLiteral("Funcionarios");
    m.select = QStringLiteral("Select * from Funcionarios Order By Funcionario Asc");
    m.keyColumn = QStringLiteral("CODFUNC");
    // No generator here, so the key CODFUNC is typed and is the first field, at most 5 characters.
    m.fields = {{QStringLiteral("dbCodigo"), QStringLiteral("CODFUNC"), QStringLiteral("Código:"),
                 Field::Text, 5},
                {QStringLiteral("dbAtendente"), QStringLiteral("FUNCIONARIO"),
                 QStringLiteral("Atendente:"), Field::Upper, 35}};
    // An empty format shows the value as text.
    m.columns = {{QStringLiteral("CODFUNC"), QStringLiteral("Código"), {}, Qt::AlignCenter},
                 {QStringLiteral("FUNCIONARIO"), QStringLiteral("Atendente"), {}}};
    m.focusFirstAfterSaveOrCancel = false;
    m.report = CatalogReports::atendentes();
    return m;
}

Member profissoes() {
    Member m;
    m.windowName = QStringLiteral("FormProfissoes");
    m.caption = QStringLiteral("Profissões");
    m.table = QStringLiteral("Profissoes");
    m.select = QStringLiteral("Select * from Profissoes Order By Profissao ASC");
    m.keyColumn = QStringLiteral("CODPROFISSAO");
    // With a generator the key is not one of the fields; the Editor constructor has the DataSet
    // fill it on post.
    m.generator = QStringLiteral("AI_PROFISSAO");
    m.fields = {{QStringLiteral("dbProfissao"), QStringLiteral("PROFISSAO"),
                 QStringLiteral("Profissão:"), Field::Upper, 0}};
    m.columns = {{QStringLiteral("PROFISSAO"), QStringLiteral("Profissão"), {}}};
    m.staysOnTop = true;
    m.customerList = QStringLiteral("Profissoes");
    m.report = CatalogReports::profissoes();
    return m;
}

Member faixas() {
    Member m;
    m.windowName = QStringLiteral("FormFaixas");
    m.caption = QStringLiteral("Faixas Salariais");
    m.table = QStringLiteral("Faixas");
    // Salary ranges are listed in code order rather than by name.
    m.select = QStringLiteral("Select * from faixas Order by Codfaixa Asc");
    m.keyColumn = QStringLiteral("CODFAIXA");
    m.generator = QStringLiteral("AI_FAIXAS");
    m.fields = {{QStringLiteral("dbFaixa"), QStringLiteral("FAIXA"), QStringLiteral("Faixa:"),
                 Field::Upper, 50},
                {QStringLiteral("dbMinimo"), QStringLiteral("MINIMO"), QStringLiteral("Mínimo:"),
                 Field::Money, 0},
                {QStringLiteral("dbMaximo"), QStringLiteral("MAXIMO"), QStringLiteral("Máximo:"),
                 Field::Money, 0}};
    m.columns = {{QStringLiteral("FAIXA"), QStringLiteral("Faixa Salarial"), {}},
                 {QStringLiteral("MINIMO"), QStringLiteral("Mínimo"), money,
                  Qt::AlignRight | Qt::AlignVCenter},
                 {QStringLiteral("MAXIMO"), QStringLiteral("Máximo"), money,
                  Qt::AlignRight | Qt::AlignVCenter}};
    m.customerList = QStringLiteral("Faixas");
    m.closeQueryOnClose = true;
    m.report = CatalogReports::faixas();
    return m;
}

Member times() {
    Member m;
    m.windowName = QStringLiteral("FormTimes");
    m.caption = QStringLiteral("Times de Futebol");
    m.table = QStringLiteral("Times");
    m.select = QStringLiteral("Select * from Times Order By NomeTime Asc");
    m.keyColumn = QStringLiteral("CODTIME");
    m.generator = QStringLiteral("AI_TIMES");
    m.fields = {{QStringLiteral("dbTime"), QStringLiteral("NOMETIME"), QStringLiteral("Time:"),
                 Field::Upper, 30}};
    m.columns = {{QStringLiteral("NOMETIME"), QStringLiteral("Time de Futebol"), {}}};
    m.customerList = QStringLiteral("Times");
    m.report = CatalogReports::times();
    return m;
}

Editor::Editor(QSqlDatabase db, Member member)
    : m_member(std::move(member)), m_data(db, m_member.table) {
    // The DataSet identifies each row by this single column when it saves and removes rows.
    m_data.setKeyColumns({m_member.keyColumn});
    if (!m_member.generator.isEmpty())
        // Taken when the row is saved, so a cancelled insert uses no number.
        m_data.setGenerator(m_member.keyColumn, m_member.generator,
                            DataSet::GeneratorTiming::OnPostWhenEmpty);
}

bool Editor::open() {
    m_error.clear();
    return m_data.open(m_member.select);
}

bool Editor::append() {
    m_error.clear();
    return m_data.append();
}

bool Editor::edit() {
    m_error.clear();
    return m_data.edit();
}

bool Editor::post(const QStringList &values) {
    m_error.clear();
    if (!m_data.isEditing())
        return false;
    // Stops at the shorter list: extra texts are ignored, and fields with no text keep their
    // current value.
    for (int i = 0; i < m_member.fields.size() && i < values.size(); ++i) {
        const Field &f = m_member.fields.at(i);
        const QString text = values.at(i);
        QVariant v;
        if (f.kind == Field::Money) {
            // A value left as shown keeps every decimal it had.
            if (text == fieldText(f))
                continue;
            double d = 0;
            if (!text.trimmed().isEmpty()) {
                if (!Formats::parseNumber(text, d)) {
                    // The row stays in editing with the message.
                    m_error = Formats::invalidNumberMessage(text);
                    return false;
                }
                v = d;
            } else {
                // A blank money field is stored as no value, not as zero.
                v = QVariant();
            }
        } else if (text.isEmpty() && f.column == m_member.keyColumn) {
            // A typed key is required; the driver would send an empty text for it.
            m_error = QStringLiteral("O campo %1 precisa ter um valor.").arg(f.column);
            return false;
        } else if (text.isEmpty()) {
            v = QVariant();
        } else {
            // Upper fields are uppercased; Text fields, such as the attendant code, are stored as
            // typed.
            v = f.kind == Field::Upper ? text.toUpper() : text;
        }
        m_data.setValue(f.column, v);
    }
    // On a refused post m_error is empty, so lastError gives the DataSet's message.
    if (!m_data.post())
        return false;
    // Re-read so that rows of other workstations appear and the order holds.
    m_data.refresh();
    return true;
}

void Editor::cancel() {
    m_data.cancel();
}

bool Editor::remove() {
    m_error.clear();
    if (!m_data.remove())
        return false;
    // The list is re-read after a removal, the same as after a save.
    m_data.refresh();
    return true;
}

bool Editor::refreshTick() {
    // Returning false while a row is being inserted or edited keeps the user's unsaved values from
    // being replaced.
    if (!m_data.isOpen() || m_data.isEditing())
        return false;
    return m_data.refresh();
}

// Money goes through the same formatting as the grid column, which is what lets post recognise an
// unchanged value.
QString Editor::fieldText(const Field &f) const {
    const QVariant v = m_data.value(f.column);
    if (f.kind == Field::Money)
        return money(v);
    return v.toString();
}

} // namespace ReferenceCatalog
