// A small hexagon of the map with what the world holds there.
#pragma once

#include <cstdint>
#include <cstdio>

#include "Feld.h"
#include "feldinfo.h"

class KleinFeld : public Feld {
public:
    KleinFeld();
    KleinFeld(double aSize, short aXpos, short aYpos, Bauwerksart eineBauwerksart,
              Gelaendeart eineGelaendeart, unsigned short eineSegmentNr);
    // Builds the field from one record line; the split consumes einPuffer.
    explicit KleinFeld(char* einPuffer);
    KleinFeld(const KleinFeld& aKleinFeld);
    ~KleinFeld() override;

    int draw(const Ausschnitt& einAusschnitt, const short& Dicke) override;
    int WriteFile(FILE* aFile) override;
    int ReadFile(FILE* aFile) override;
    using Feld::TestFile;

    // The slot order of the virtual operations below is part of the design: keep it.
    virtual const KleinFeld& operator=(const KleinFeld& aKleinFeld);
    virtual int operator==(const KleinFeld& aKleinFeld);

    virtual const Bauwerksart& getBauwerksart() const { return dieBauwerksart; }
    virtual const Gelaendeart& getGelaendeart() const { return dieGelaendeart; }
    virtual const unsigned short& getSegmentNr() const { return dieSegmentNr; }
    virtual const char* getFeldname() const { return derFeldname; }
    virtual const char* getReich() const { return dasReich; }
    virtual const char* getProvinz() const { return dieProvinz; }
    virtual short getGeaendert() const { return Geaendert; }
    virtual const unsigned short& getFluss() const { return derFluss; }
    virtual const unsigned short& getKanal() const { return derKanal; }
    virtual const unsigned short& getWall() const { return derWall; }
    virtual const short& getBruecke() const { return dieBruecke; }
    virtual const short& getStrasse() const { return dieStrasse; }
    virtual const short& getTunnel() const { return derTunnel; }

    virtual void setGeaendert(unsigned short X) { setzeMarke(static_cast<short>(X)); }
    // Counts every change of a changed flag of a small field of a big field,
    // and every such small field gone while changed: while it stands, no
    // big field's answer to "changed?" can differ.
    static uint64_t Markenstand() { return sMarkenstand; }
    // Called by the big field that holds this small field from now on.
    void gehoertZuGrossfeld() {
        imGrossfeld = true;
        if (Geaendert != 0) ++sMarkenstand;
    }
    virtual void setBauwerksart(Bauwerksart eineBauwerksart)
    {
        dieBauwerksart = eineBauwerksart;
        setGeaendert(1);
    }
    virtual void setGelaendeart(Gelaendeart eineGelaendeart)
    {
        dieGelaendeart = eineGelaendeart;
        setGeaendert(1);
    }
    virtual void setSegmentNr(unsigned short eineSegmentNr)
    {
        dieSegmentNr = eineSegmentNr;
        setGeaendert(1);
    }
    // Names are stored in a form the record line can carry (see kopiereName).
    virtual void setFeldname(const char* Neuname)
    {
        kopiereName(derFeldname, Neuname);
        setGeaendert(1);
    }
    virtual void setProvinz(const char* Neuname)
    {
        kopiereName(dieProvinz, Neuname);
        setGeaendert(1);
    }
    virtual void setReich(const char* Neuname)
    {
        kopiereName(dasReich, Neuname);
        setGeaendert(1);
    }
    virtual void setBruecke(short eineBruecke)
    {
        dieBruecke = eineBruecke;
        setGeaendert(1);
    }
    virtual void setTunnel(short einTunnel)
    {
        derTunnel = einTunnel;
        setGeaendert(1);
    }
    virtual void setStrasse(short eineStrasse)
    {
        dieStrasse = eineStrasse;
        setGeaendert(1);
    }
    virtual void setFluss(const unsigned short& setFeld)
    {
        derFluss = setFeld;
        setGeaendert(1);
    }
    virtual void setKanal(const unsigned short& setFeld)
    {
        derKanal = setFeld;
        setGeaendert(1);
    }
    virtual void setWall(const unsigned short& setFeld)
    {
        derWall = setFeld;
        setGeaendert(1);
    }
    virtual void delFluss(const unsigned short& setFeld)
    {
        derFluss = static_cast<unsigned short>(derFluss & ~setFeld);
        setGeaendert(1);
    }
    virtual void delKanal(const unsigned short& setFeld)
    {
        derKanal = static_cast<unsigned short>(derKanal & ~setFeld);
        setGeaendert(1);
    }
    virtual void delWall(const unsigned short& setFeld)
    {
        derWall = static_cast<unsigned short>(derWall & ~setFeld);
        setGeaendert(1);
    }

    virtual int ReadFile(FILE* aFile, int aNummer);
    // The record line as WriteFile writes it, without the line end; returns its length.
    int GibZeile(ZeilenPuffer& Zeile) const;
    // Takes kinds, names, sides and ends from a record line that passed
    // TestFile; position, size, number and the changed flag stay.
    void UebernimmZeile(const char* Zeile);
    // Checks one line read from a file; Zaehler is its position, counted from 1.
    virtual int TestFile(char* einPuffer, const int& Zaehler);

    virtual void setBit(const short& SeitenNr, unsigned short& Bitfeld);
    virtual void delBit(const short& SeitenNr, unsigned short& Bitfeld);
    virtual void changeBit(const short& SeitenNr, unsigned short& Bitfeld);
    // Writes six characters and no terminator.
    virtual int Bit2String(unsigned short Bitfeld, MString& BitString);
    virtual int String2Bit(MString& BitString, unsigned short& Bitfeld);
    virtual int istBitfeld(MString& Teststring);
    virtual int changeFlag(const short& OrgFlag);
    virtual void changeBruecke()
    {
        dieBruecke = static_cast<short>(changeFlag(dieBruecke));
        setGeaendert(1);
    }
    virtual void changeStrasse()
    {
        dieStrasse = static_cast<short>(changeFlag(dieStrasse));
        setGeaendert(1);
    }
    virtual void changeTunnel()
    {
        derTunnel = static_cast<short>(changeFlag(derTunnel));
        setGeaendert(1);
    }

    // Drawing of symbols, sides and connections (kfeld_symbole.cpp, kfeld_nachbarn.cpp).
    virtual void DrawBauwerk(Bauwerksart eineBauwerksart);
    virtual void DrawRandBauwerk(const unsigned short& einBitfeld, unsigned short eineFarbe,
                                 const unsigned short& Fill);
    virtual void DrawBauwerksrand(const unsigned short& eineSeite);
    virtual void CheckVerbindung();
    virtual void DrawVerbindung(const _xycoord& Pos2, const short& Seite, unsigned short eineFarbe,
                                const unsigned short& Fuellen);
    virtual void DrawBorder();
    virtual void DrawMiene(const short& Mienengroesse);
    virtual void DrawSteinbruch(const short& Steinbruchgroesse);
    virtual _xycoord RechneNachbarpos(const unsigned short& Seite);
    virtual void GibNachbarFelder(KleinFeld* (&dieNachbarn)[6]);

private:
    // Splits the line in place; Zaehler is the line number for the messages.
    virtual int FuelleTestfeld(char* einPuffer, MString (&einTestFeld)[12], const int& Zaehler);
    virtual void berechneParallelogramm(Koordinaten& ParaKoordinaten,
                                        const unsigned short& einStart);

    // Kinds, names, side bitfields and end flags; not the place, the
    // number or the changed flag.
    void kopiereInhalt(const KleinFeld& aKleinFeld);
    // The record line from the three side texts, without the line end.
    int BildeZeile(ZeilenPuffer& Zeile, const MString& fluss, const MString& kanal,
                   const MString& wall) const;

    // Cuts at 29 characters and keeps out what the record line cannot carry.
    static void kopiereName(MString& Ziel, const char* Neuname);

    // Lets tests reach the private operations.
    friend class KleinFeldTestZugang;

protected:
    Bauwerksart dieBauwerksart;
    Gelaendeart dieGelaendeart;
    unsigned short dieSegmentNr;
    MString derFeldname;
    MString dieProvinz;
    MString dasReich;
    short Geaendert;
    // Copies (the panel's, the dialogs') are no part of the map and count not.
    bool imGrossfeld = false;
    static uint64_t sMarkenstand;
    void setzeMarke(short X) {
        if (Geaendert == X) return;
        Geaendert = X;
        if (imGrossfeld) ++sMarkenstand;
    }
    unsigned short derFluss;
    unsigned short derKanal;
    unsigned short derWall;
    short dieBruecke;
    short dieStrasse;
    short derTunnel;
};
